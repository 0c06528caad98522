// The driver profile: name, gender, company, language and three pictures.
// The controls change working copies; a submit saves them and makes them
// the committed values that the screens show.
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"
#include "game/game_state/game_controller.h"
#include "game/menu/game_play_ui_controller.h"

namespace dm::game {

namespace {

Image* ChildImage(Component* of, const char* name) {
  // Each stage may be missing: the control, the named child, or the Image on that child. All three
  // give a null result, so callers need a single test.
  if (!of) return nullptr;
  Transform* t = of->transform().Find(name);
  return t ? t->gameObject().GetComponent<Image>() : nullptr;
}

Image* OwnImage(Component* of) { return of ? of->gameObject().GetComponent<Image>() : nullptr; }

// Picture k of a chooser is its button k - 1; numbers outside have no picture.
Button* PictureButton(const std::vector<Button*>& buttons, int number) {
  // Numbers start at 1: with 10 buttons, number 1 gives index 0 and number 10 gives index 9, while
  // 0 and 11 give null. The cast to size_t is reached only for a number of at least 1.
  if (number < 1 || number > static_cast<int>(buttons.size())) return nullptr;
  return buttons[static_cast<size_t>(number - 1)];
}

void CopyLogo(Button* from, Image* frontPicture) {
  Image* logo = ChildImage(from, "Logo");
  Image* target = ChildImage(frontPicture, "Logo");
  // Both pictures are looked up before anything changes, so a number without a button leaves the
  // front picture as it was.
  if (!logo || !target) return;
  target->sprite = logo->sprite;
  // The native size comes from the sprite, so this has to follow the assignment above; the other
  // way round, the picture would take the size of the previous sprite.
  target->SetNativeSize();
  target->transform().SetLocalScale(logo->transform().LocalScale());
}

void SetEnabledIf(Component* c, bool enabled) {
  if (c) c->SetEnabled(enabled);
}

void SetInteractable(Button* b, bool interactable) {
  if (b) b->interactable = interactable;
}

}  // namespace

void GamePlayUIController::OpenPlayerProfileFromMain() {
  SetShown(PlayerProfilePanel, true);
  SetShown(MainScreenPanel, false);
}

void GamePlayUIController::ShowDriverPicture() {
  // The test is strict, so a number equal to the button count already stands for the player's own
  // picture. With 11 buttons, 10 is the highest number copied from the chooser, and 11 goes to the
  // gallery picture.
  if (PlayerCurrentImageNumber < static_cast<int>(PlayerProfilePicturesBtns.size())) {
    CopyLogo(PictureButton(PlayerProfilePicturesBtns, PlayerCurrentImageNumber), PlayerProfileFrontPicture);
    return;
  }
  // The player's own picture: rebuilt from the save file by the picture picker.
  RebuildGalleryPicture();
}

void GamePlayUIController::ShowCompanyAndCountryPictures() {
  // The company picture is the Image on the button itself and goes to the front picture directly;
  // the country picture goes to the "Logo" child of its front picture. A missing button or target
  // leaves the old sprite in place.
  if (Image* company = OwnImage(PictureButton(PlayerCompanyProfilePicturesBtns, PlayerCompanyCurrentImageNumber)))
    if (PlayerCompanyProfileFrontPicture) PlayerCompanyProfileFrontPicture->sprite = company->sprite;
  if (Image* country = OwnImage(PictureButton(PlayerCountryProfilePicturesBtns, PlayerCountryCurrentImageNumber)))
    if (Image* logo = ChildImage(PlayerCountryProfileFrontPicture, "Logo")) logo->sprite = country->sprite;
}

void GamePlayUIController::FillProfile() {
  PlayerProfile p;
  try {
    // The profile is read into a local first. If that throws, no member or control has been
    // touched yet, and the screens keep what they showed.
    p = GameController::Instance().GetPlayerProfile();
  } catch (const SaveFileError& e) {
    Log::Error(std::string("profile: ") + e.what());
    return;
  }
  PlayerNameTextForSubmit = p.PlayerName;
  if (PlayerNameMain) PlayerNameMain->SetText(p.PlayerName);
  PlayerGenderForSubmit = p.PlayerGender;
  // Besides setting the buttons, this call puts the saved gender into the working copy, as
  // SelectLanguage does below for the language. After a fill, both therefore agree with the
  // committed values.
  SelectGender(p.PlayerGender);
  GameController::PlayerGender = PlayerGenderForSubmit;
  PlayComapanyNameTextForSubmit = p.PlayerCompanyName;
  LanguageNameForSubmit = p.GameLanguage;
  SelectLanguage(p.GameLanguage);

  // The three numbers must be set before the pictures are drawn, because ShowDriverPicture and
  // ShowCompanyAndCountryPictures take no arguments and read these members.
  PlayerCurrentImageNumber = p.PlayerCurrentImageNumber;
  PlayerCompanyCurrentImageNumber = p.PlayerCompanyCurrentImageNumber;
  PlayerCountryCurrentImageNumber = p.PlayerCountryCurrentImageNumber;
  ShowDriverPicture();
  if (PlayerLogoMain) {
    // The main screen's logo is taken from the front picture, so ShowDriverPicture has to run
    // first. Only a chooser picture is set to its native size; a gallery picture can have any
    // dimensions and stays within the size the logo already has.
    if (Image* logo = ChildImage(PlayerProfileFrontPicture, "Logo")) {
      PlayerLogoMain->sprite = logo->sprite;
      if (PlayerCurrentImageNumber < static_cast<int>(PlayerProfilePicturesBtns.size()))
        PlayerLogoMain->SetNativeSize();
    }
  }
  ShowCompanyAndCountryPictures();

  iscreated = p.IsProfileCreated;
  // This flag divides the two ways into the menu. With a profile, the main screen opens and the
  // profile is read-only; without one, the profile panel opens for editing. The back button is
  // hidden in the second case, so that only creating a profile leads on.
  if (iscreated) {
    SetShown(MainScreenPanel, true);
    SetShown(EditProfile, true);
    ProfileState("NotEditable");
    SetShown(SecondTimeProfile, true);
    SetShown(ProfileBackBtn, true);
    SetShown(FirstTimeProfile, false);
  } else {
    ProfileState("Editable");
    SetShown(PlayerProfilePanel, true);
    SetShown(CreateObj, true);
    SetShown(SecondTimeProfile, false);
    SetShown(ProfileBackBtn, false);
    SetShown(FirstTimeProfile, true);
  }
}

void GamePlayUIController::ProfileState(const std::string& state) {
  // Every state other than "Editable" counts as read-only, so a misspelt name locks the controls
  // instead of opening them.
  const bool editable = state == "Editable";
  SetEnabledIf(PlayerNameInputField, editable);
  SetEnabledIf(PlayerCompanyNameInputField, editable);
  if (PlayerNameInputField) PlayerNameInputField->interactable = editable;
  if (PlayerCompanyNameInputField) PlayerCompanyNameInputField->interactable = editable;
  for (Image* front : {PlayerProfileFrontPicture, PlayerCompanyProfileFrontPicture, PlayerCountryProfileFrontPicture})
    if (front)
      if (Button* b = front->gameObject().GetComponent<Button>()) b->SetEnabled(editable);

  // Pictures are redrawn from the committed numbers, so a picture chosen but not submitted
  // disappears from the panel whenever the state changes.
  ShowDriverPicture();
  ShowCompanyAndCountryPictures();

  SetEnabledIf(MaleBtn, editable);
  SetEnabledIf(FemaleBtn, editable);
  // The button of the committed gender is the one that cannot be pressed, leaving only the other
  // choice. A value other than "Male", including an empty one, is treated here like "Female".
  const bool male = PlayerGenderForSubmit == "Male";
  SetInteractable(MaleBtn, !male);
  SetInteractable(FemaleBtn, male);

  // The names are both the values kept in the profile and the strings SelectLanguage compares
  // with, so a new language needs the same spelling here and there, plus a flag in
  // AdjustLanguageBtns.
  const std::pair<Button*, const char*> languages[] = {{EngLangBtn, "English"},
                                                       {HindiLangBtn, "Hindi"},
                                                       {UrduLangBtn, "Urdu"},
                                                       {ArabicLangBtn, "Arabic"},
                                                       {ChineseLangBtn, "Chinese"}};
  for (const auto& [button, name] : languages) {
    // Two separate switches: the committed language cannot be pressed in either state, and in the
    // read-only state all five buttons are disabled as components as well.
    SetInteractable(button, LanguageNameForSubmit != name);
    SetEnabledIf(button, editable);
  }

  for (InputField* field : {PlayerNameInputField, PlayerCompanyNameInputField}) {
    if (!field) continue;
    // Both fields run through one loop, and the pointer decides which committed text belongs to
    // the field. The placeholder receives the same text, so the committed name remains visible as
    // a hint when the player empties the field.
    const std::string& committed =
        field == PlayerNameInputField ? PlayerNameTextForSubmit : PlayComapanyNameTextForSubmit;
    if (field->placeholder)
      if (Text* t = field->placeholder->GetComponent<Text>()) t->SetText(committed);
    field->SetText(committed);
  }

  // Colours: an input's background and the language buttons' images show
  // whether the profile can be edited, and which language is the saved one.
  for (InputField* field : {PlayerNameInputField, PlayerCompanyNameInputField}) {
    if (!field) continue;
    Image* bg = field->gameObject().GetComponent<Image>();
    Button* look = field->gameObject().GetComponent<Button>();
    if (!bg) continue;
    // The colours come from a Button on the same object if there is one. Without it the background
    // is plain white while editable and a half-transparent grey otherwise.
    const glm::vec4 normal = look ? look->normalColor : glm::vec4(1.0f);
    const glm::vec4 disabled = look ? look->disabledColor : glm::vec4(0.78f, 0.78f, 0.78f, 0.5f);
    bg->color = editable ? normal : disabled;
  }
  for (const auto& [button, name] : languages) {
    Image* img = OwnImage(button);
    if (!img) continue;
    // Only the committed language in the read-only state takes the disabled colour; while editing,
    // all buttons look normal. Using the button without a test is sound because OwnImage returns
    // null for a null button, and the loop has then already moved on.
    img->color = (!editable && LanguageNameForSubmit == name) ? button->disabledColor : button->normalColor;
  }
}

void GamePlayUIController::SelectGender(const std::string& gender) {
  MenuSfx("BtnClick");
  // Only the working copy changes; the committed gender follows in CreateProfile. A string that is
  // neither "Male" nor "Female" is still stored here, but leaves both buttons and their markers as
  // they were.
  PlayerGenderTemp = gender;
  auto marker = [](Button* b, bool shown) {
    if (!b) return;
    if (Transform* t = b->transform().Find("Image")) t->gameObject().SetActive(shown);
  };
  if (gender == "Male") {
    SetInteractable(MaleBtn, false);
    SetInteractable(FemaleBtn, true);
    marker(MaleBtn, true);
    marker(FemaleBtn, false);
  } else if (gender == "Female") {
    SetInteractable(MaleBtn, true);
    SetInteractable(FemaleBtn, false);
    marker(MaleBtn, false);
    marker(FemaleBtn, true);
  }
}

void GamePlayUIController::SelectLanguage(const std::string& LangName) {
  // As with the gender, this is the working copy. The comparisons exclude one another, so at most
  // one call below runs, and an unknown name leaves the buttons untouched.
  LanguageNameTemp = LangName;
  if (LangName == "English") AdjustLanguageBtns(true, false, false, false, false);
  if (LangName == "Hindi") AdjustLanguageBtns(false, true, false, false, false);
  if (LangName == "Urdu") AdjustLanguageBtns(false, false, true, false, false);
  if (LangName == "Arabic") AdjustLanguageBtns(false, false, false, true, false);
  if (LangName == "Chinese") AdjustLanguageBtns(false, false, false, false, true);
}

void GamePlayUIController::AdjustLanguageBtns(bool IsEng, bool IsHindi, bool IsUrdu, bool IsArabic, bool IsChinese) {
  // The flags say which language is chosen, and the buttons get the opposite: the chosen one stops
  // responding and the other four can be pressed.
  SetInteractable(EngLangBtn, !IsEng);
  SetInteractable(HindiLangBtn, !IsHindi);
  SetInteractable(UrduLangBtn, !IsUrdu);
  SetInteractable(ArabicLangBtn, !IsArabic);
  SetInteractable(ChineseLangBtn, !IsChinese);
}

// The typed text goes to the working copy only, so FillProfile and ProfileState keep showing the
// committed name until a submit.
void GamePlayUIController::GetPlayerNameText(const std::string& PlayerName) { PlayerNameTextTemp = PlayerName; }

void GamePlayUIController::GetPlayerCompanyNameText(const std::string& PlayerCompanyName) {
  PlayComapanyNameTextTemp = PlayerCompanyName;
}

void GamePlayUIController::OpenPlayerProfilePictures() {
  MenuSfx("Transition");
  SetShown(PlayerProfilePicturesHolder, true);
  // While a chooser is open the back button is hidden, so the profile cannot be left underneath
  // it. Picking a picture or CloseProfilePictures ends the chooser and brings the button back.
  SetShown(ProfileBackBtn, false);
}

void GamePlayUIController::OpenPlayerCompnayProfilePictures() {
  SetShown(PlayerCompanyProfilePicturesHolder, true);
  SetShown(ProfileBackBtn, false);
}

void GamePlayUIController::OpenPlayerCountryProfilePictures() {
  MenuSfx("Transition");
  SetShown(PlayerCountryProfilePicturesHolder, true);
  SetShown(ProfileBackBtn, false);
}

void GamePlayUIController::SetThisPlayerProfilePicture(int number) {
  // The pick stays in the working copy while the front picture already shows it as a preview.
  // ShowDriverPicture reads the committed number and would draw the old picture again.
  PlayerCurrentImageNumberTemp = number;
  CopyLogo(PictureButton(PlayerProfilePicturesBtns, number), PlayerProfileFrontPicture);
  SetShown(PlayerProfilePicturesHolder, false);
  // Before the first profile exists the back button stays hidden, in line with FillProfile. Every
  // way out of a chooser has to keep this test, or a new player could leave without creating a
  // profile.
  if (iscreated) SetShown(ProfileBackBtn, true);
}

void GamePlayUIController::SetThisPlayerCompanyProfilePicture(int number) {
  PlayerCompanyCurrentImageNumberTemp = number;
  if (Image* img = OwnImage(PictureButton(PlayerCompanyProfilePicturesBtns, number)))
    if (PlayerCompanyProfileFrontPicture) PlayerCompanyProfileFrontPicture->sprite = img->sprite;
  SetShown(PlayerCompanyProfilePicturesHolder, false);
  if (iscreated) SetShown(ProfileBackBtn, true);
}

void GamePlayUIController::SetThisPlayerCountryProfilePicture(int number) {
  PlayerCountryCurrentImageNumberTemp = number;
  if (Image* img = OwnImage(PictureButton(PlayerCountryProfilePicturesBtns, number)))
    if (Image* logo = ChildImage(PlayerCountryProfileFrontPicture, "Logo")) logo->sprite = img->sprite;
  SetShown(PlayerCountryProfilePicturesHolder, false);
  if (iscreated) SetShown(ProfileBackBtn, true);
}

void GamePlayUIController::PlayerImageFromGallery(SpriteRef imagefromgallery) {
  // This number marks the player's own picture and works together with the test in
  // ShowDriverPicture: the chooser may hold at most 11 buttons. With 12, the number 11 would be
  // below the count and button 11 would be copied instead of the gallery picture.
  PlayerCurrentImageNumberTemp = 11;
  if (Image* logo = ChildImage(PlayerProfileFrontPicture, "Logo")) {
    logo->sprite = std::move(imagefromgallery);
    // CopyLogo may have left the scale of a chooser picture on this logo, so it is set back to 1
    // for the gallery sprite.
    logo->transform().SetLocalScale(glm::vec3(1.0f));
  }
  SetShown(PlayerProfilePicturesHolder, false);
  if (iscreated) SetShown(ProfileBackBtn, true);
}

void GamePlayUIController::CloseProfilePictures() {
  MenuSfx("BtnClick");
  // All three choosers are closed without asking which one is open. No number changes, so the
  // picture picked last stays in the working copy.
  SetShown(PlayerProfilePicturesHolder, false);
  SetShown(PlayerCompanyProfilePicturesHolder, false);
  SetShown(PlayerCountryProfilePicturesHolder, false);
  if (iscreated) SetShown(ProfileBackBtn, true);
}

void GamePlayUIController::OnEditProfileClicked() {
  MenuSfx("BtnClick");
  // The redraw starts the edit from the committed values. The submit and cancel buttons then
  // replace the edit button, and OnProfileCancel swaps them back.
  ProfileState("Editable");
  SetShown(EditProfile, false);
  SetShown(SubmitObj, true);
  SetShown(CancelObj, true);
}

void GamePlayUIController::OnProfileCancel() {
  MenuSfx("BtnClick");
  // The controls are locked and redrawn from the committed values, which takes unsubmitted text
  // and pictures off the screen. BackFrom("Profile") also comes through here.
  ProfileState("NotEditable");
  SetShown(EditProfile, true);
  SetShown(SubmitObj, false);
  SetShown(CancelObj, false);
}

void GamePlayUIController::CreateProfile() {
  MenuSfx("BtnClick");
  // The working copies become the committed values in one block, before the save and before any
  // redraw. A new profile field needs its line here, in the call below, in FillProfile and among
  // the working copies set in Awake.
  PlayerNameTextForSubmit = PlayerNameTextTemp;
  PlayerGenderForSubmit = PlayerGenderTemp;
  PlayComapanyNameTextForSubmit = PlayComapanyNameTextTemp;
  LanguageNameForSubmit = LanguageNameTemp;
  PlayerCurrentImageNumber = PlayerCurrentImageNumberTemp;
  PlayerCompanyCurrentImageNumber = PlayerCompanyCurrentImageNumberTemp;
  PlayerCountryCurrentImageNumber = PlayerCountryCurrentImageNumberTemp;
  try {
    GameController::Instance().SetPlayerProfile(
        PlayerNameTextForSubmit, PlayerGenderForSubmit, PlayComapanyNameTextForSubmit, LanguageNameForSubmit,
        PlayerCurrentImageNumber, PlayerCompanyCurrentImageNumber, PlayerCountryCurrentImageNumber);
  } catch (const SaveFileError& e) {
    // After a failed save the method returns before the panel is closed, so the profile stays open
    // and the player can submit again.
    Log::Error(std::string("saving the profile: ") + e.what());
    return;
  }
  SetShown(PlayerProfilePanel, false);
  SetShown(CreateObj, false);
  SetShown(EditProfile, true);
  SetShown(SubmitObj, false);
  SetShown(CancelObj, false);
  SetShown(MainScreenPanel, true);
  // Filling comes last: it reads the stored profile again, updates iscreated, and brings the name,
  // logo and buttons of the main screen in line. After the first creation this is what ends the
  // first-time state and allows the back button.
  FillProfile();
}

}  // namespace dm::game
