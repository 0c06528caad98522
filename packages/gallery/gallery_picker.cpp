/*
 * Carries one picture choice from request to result. Show stores the request and opens either the
 * desktop dialog or the in-game browser; a chosen path goes to Choose, which runs PreparePicture
 * on a worker thread, and Update later collects the result and hands it to Finish. PickFile skips
 * the worker and reaches Finish directly. Finish closes the views or leaves the browser up, then
 * raises the matching event, except after a failed write, which is only logged. These steps share
 * request_, open_, job_ and the view pointers.
 */
#include <chrono>
#include <filesystem>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/files/files.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "packages/gallery/desktop_dialog.h"
#include "packages/gallery/gallery.h"
#include "packages/gallery/gallery_browser.h"
#include "packages/gallery/picker_ui.h"
#include "packages/gallery/picture_folders.h"

namespace dm::gallery {

namespace {

// A copy's name must stay inside the data folder: one plain file name.
bool PlainFileName(const std::string& name) {
  // A slash would lead into another folder, "." and ".." are folders themselves, and an embedded
  // NUL would cut the name short wherever it is used as a C string.
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
         name.find('\0') == std::string::npos;
}

// What the player reads in the browser when a chosen file is refused.
std::string RefusalText(const PreparedPicture& result) {
  // Matches fragments of the messages LoadPictureFile writes, so rewording those errors would
  // leave the player with the general text at the end.
  if (result.error.find(" MB limit") != std::string::npos) return "THIS FILE IS OVER 50 MB. CHOOSE A SMALLER PICTURE.";
  if (result.error.find("pixel limit") != std::string::npos)
    return "THIS PICTURE IS OVER 16384 PIXELS A SIDE. CHOOSE A SMALLER ONE.";
  return "THIS FILE CANNOT BE OPENED AS A PICTURE.";
}

// A refusal is about the chosen file; anything else (the copy could not be
// written) is the picker failing.
bool IsRefusal(const PreparedPicture& result) { return !result.ok && !result.writeFailed; }

}  // namespace

void GalleryPicker::Register(TypeBuilder<GalleryPicker>& t) {
  t.Field("defaultCacheName", &GalleryPicker::defaultCacheName);
  t.Field("useDesktopDialog", &GalleryPicker::useDesktopDialog);
  t.Field("startFolder", &GalleryPicker::startFolder);
  t.Readout("IsOpen", &GalleryPicker::IsOpen);
  t.Readout("IsBusy", &GalleryPicker::IsBusy);
  t.Readout("DefaultCachePath", &GalleryPicker::DefaultCachePath);
  t.Handler("PickFile", &GalleryPicker::PickFile);
  t.Handler("Cancel", &GalleryPicker::Cancel);
}

void RegisterGalleryTypes() {
  TypeRegistry::Instance().Register<GalleryPicker>();
  TypeRegistry::Instance().Register<GalleryBrowser>();
}

GalleryPicker::GalleryPicker() = default;
GalleryPicker::~GalleryPicker() = default;

std::string GalleryPicker::DefaultCachePath() const {
  return (std::filesystem::path(DataFolder::Path()) / defaultCacheName).string();
}

std::string GalleryPicker::OutputPath() const {
  const std::string& name = request_.outputFileName.empty() ? defaultCacheName : request_.outputFileName;
  return (std::filesystem::path(DataFolder::Path()) / name).string();
}

// The busy and name checks come before any state changes, so a rejected call leaves the current
// request and views as they were. If the picker is already open, the new request replaces the old
// one, but the folder being browsed stays and the browser only gets the new title.
void GalleryPicker::Show(const PickRequest& request) {
  if (IsBusy()) return;  // the last choice is still being copied; its result comes first
  const std::string& name = request.outputFileName.empty() ? defaultCacheName : request.outputFileName;
  if (!PlainFileName(name)) {
    Log::Error("GalleryPicker: the output name \"" + name +
               "\" is not a plain file name; use a name such as \"billboardcustomimage.sav\"");
    return;
  }
  request_ = request;
  // Out-of-range sizes become the default, not the nearest limit: 0, -5 and kMaxPictureSide + 1
  // all turn into kDefaultMaxSize.
  if (request_.maxSize <= 0 || request_.maxSize > kMaxPictureSide) request_.maxSize = kDefaultMaxSize;
  if (open_) {
    if (browser_) browser_->SetTitle(request_.title);
    return;
  }
  open_ = true;

  std::string folder = startFolder;
  std::error_code ec;
  if (folder.empty()) folder = PicturesFolder();
  if (!std::filesystem::is_directory(folder, ec)) folder = HomeFolder();
  folder = std::filesystem::absolute(folder, ec).string();

  if (useDesktopDialog) {
    const std::string program = DesktopDialog::Available();
    if (!program.empty()) {
      if (!dialog_) dialog_ = std::make_unique<DesktopDialog>();
      std::string error;
      // A dialog that starts ends the method here. With no program found, or after a failed start,
      // control falls through to the browser.
      if (dialog_->Start(program, request_.title, folder, error)) {
        ShowWaitingCard("CHOOSE A PICTURE IN THE FILE WINDOW");
        return;
      }
      Log::Warning("GalleryPicker: " + error + "; the in-game browser opens instead");
    }
  }
  browser_ = &GalleryBrowser::Create(*this, request_.title, folder);
}

// Prepares the picture on the calling thread, so the result has been handled by the time this
// returns. With the picker closed it uses a fresh request; with the browser open, a refusal closes
// the browser too, because keepBrowserOnRefusal_ is off.
void GalleryPicker::PickFile(const std::string& path) {
  if (IsBusy()) {
    Log::Warning("GalleryPicker: PickFile(\"" + path + "\") ignored: the last choice is still being copied");
    return;
  }
  if (!open_) request_ = PickRequest{};
  keepBrowserOnRefusal_ = false;
  Finish(path, PreparePicture(path, request_.maxSize, OutputPath()));
}

void GalleryPicker::Choose(const std::string& path, bool keepBrowserOnRefusal) {
  if (IsBusy() || !open_) return;
  if (dialog_) dialog_->Stop();
  keepBrowserOnRefusal_ = keepBrowserOnRefusal && browser_ != nullptr;
  jobSource_ = path;
  // std::async copies the path, the size and the output path on the calling thread, so the worker
  // does not read request_.
  job_ = std::async(std::launch::async, PreparePicture, path, request_.maxSize, OutputPath());
  ShowWaitingCard("PREPARING PICTURE...");
}

void GalleryPicker::Finish(const std::string& source, const PreparedPicture& result) {
  if (waitingCard_) {
    World::Current().Destroy(*waitingCard_);
    waitingCard_ = nullptr;
  }
  if (result.ok) {
    // The picker is marked closed and its views are gone before the event is raised, so a listener
    // that calls Show at once does not have its new view destroyed by this call.
    open_ = false;
    CloseViews();
    onPicked.Raise(OutputPath());
    return;
  }
  if (!IsRefusal(result)) {
    // The chosen file was fine but the copy could not be written: nothing is
    // reported to the game (the picker failed), the reason goes to the log.
    Log::Error("GalleryPicker: " + result.error);
    if (keepBrowserOnRefusal_ && browser_) {
      browser_->ShowNotice("THE PICTURE COULD NOT BE SAVED. FREE SOME DISK SPACE AND TRY AGAIN.");
    } else {
      open_ = false;
      CloseViews();
    }
    return;
  }
  const std::string url = "file://" + source;
  Log::Info("Failed to load texture url:" + url);
  if (keepBrowserOnRefusal_ && browser_) {
    browser_->ShowNotice(RefusalText(result));
  } else {
    open_ = false;
    CloseViews();
  }
  onRefused.Raise(url);
}

void GalleryPicker::Cancel() {
  if (IsBusy()) return;  // a copy under way cannot be taken back; its result comes shortly
  open_ = false;
  CloseViews();
}

void GalleryPicker::CloseViews() {
  if (dialog_) dialog_->Stop();
  if (browser_) {
    World::Current().Destroy(browser_->gameObject());
    browser_ = nullptr;
  }
  if (waitingCard_) {
    World::Current().Destroy(*waitingCard_);
    waitingCard_ = nullptr;
  }
}

void GalleryPicker::ShowWaitingCard(const std::string& text) {
  if (waitingCard_) World::Current().Destroy(*waitingCard_);
  GameObject& root = ui::Overlay(gameObject(), "GalleryWaiting", 950);
  GameObject& card = ui::Panel(root, "Card", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {680, 240}, ui::kPanel);
  ui::Label(card, "Text", text, 28, ui::kText, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, dialog_ && dialog_->Running() ? 40 : 0},
            {620, 80}, true);
  // The button belongs to the dialog stage. Once a copy is under way Cancel returns without
  // effect, so that card goes without one.
  if (dialog_ && dialog_->Running())
    ui::CaptionButton(card, "CancelButton", "CANCEL", {0.5f, 0}, {0.5f, 0}, {0, 28}, {200, 64}, ui::kBad,
                      [this] { Cancel(); });
  waitingCard_ = &root;
}

void GalleryPicker::Update() {
  if (dialog_ && dialog_->Running()) {
    std::string chosen;
    switch (dialog_->Poll(chosen)) {
      case DesktopDialog::Outcome::Waiting:
        break;
      case DesktopDialog::Outcome::Chosen:
        Choose(chosen, false);
        break;
      case DesktopDialog::Outcome::Cancelled:
        Cancel();
        break;
    }
  }
  // A wait of zero seconds only asks whether the worker has finished, so the frame is not held up.
  // get() leaves job_ invalid, so a result reaches Finish once and job_ is already free when
  // listeners run.
  if (job_.valid() && job_.wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
    const PreparedPicture result = job_.get();
    Finish(jobSource_, result);
  }
}

void GalleryPicker::OnDisable() {
  // The picker's object is going or hidden: a copy under way ends unreported.
  if (job_.valid()) job_.wait();
  // Dropping the future discards its result, so a later Update finds nothing to pass to Finish,
  // though the copy may already be on disk.
  job_ = {};
  open_ = false;
  if (dialog_) dialog_->Stop();
  // The browser and the card are children of this object: when it goes they
  // go with it; when it is only hidden they are closed here.
  if (browser_ && !browser_->gameObject().IsDestroyed()) World::Current().Destroy(browser_->gameObject());
  browser_ = nullptr;
  if (waitingCard_ && !waitingCard_->IsDestroyed()) World::Current().Destroy(*waitingCard_);
  waitingCard_ = nullptr;
}

}  // namespace dm::gallery
