#pragma once
// The in-game picture browser: a full-screen page over the scene with the
// folder's sub-folders and pictures as tiles (pictures with thumbnails made
// on worker threads), PICTURES / HOME / UP / CANCEL buttons and pages of 18
// tiles. Tapping a folder opens it; tapping a picture hands it to the
// picker. Keys: Escape cancels, Backspace goes up, Left/Right and
// PageUp/PageDown or the mouse wheel turn pages. Going up stops at the home folder (or at the
// Pictures folder when that lies outside home).
//
// The picker makes it (GalleryBrowser::Create) as a child of its own object
// and destroys it when it closes.
#include <deque>
#include <future>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/data/type_registry.h"
#include "engine/ui/sprite.h"
#include "packages/gallery/picture_folders.h"

namespace dm {
class Image;
class Text;
class Button;
class RectTransform;
}  // namespace dm

namespace dm::gallery {

class GalleryPicker;

inline constexpr int kBrowserColumns = 6;
inline constexpr int kBrowserRows = 3;
inline constexpr int kTilesPerPage = kBrowserColumns * kBrowserRows;

class GalleryBrowser : public Component {
  DM_COMPONENT(GalleryBrowser)
 public:
  static void Register(TypeBuilder<GalleryBrowser>& t);
  // Builds the page under the picker's object and opens `folder`.
  static GalleryBrowser& Create(GalleryPicker& picker, const std::string& title, const std::string& folder);
  ~GalleryBrowser() override;

  void SetTitle(const std::string& title);
  void OpenFolder(const std::string& folder);
  void GoUp();
  void GoHome();
  void GoPictures();
  void NextPage();
  void PreviousPage();
  // Opens entry `index` of the folder (0-based over all pages).
  void OpenEntry(int index);
  void Cancel();
  // A line for the player under the tiles (a refused picture).
  void ShowNotice(const std::string& text);

  const std::string& Folder() const { return folder_; }
  int Page() const { return page_; }
  int PageCount() const;
  int EntryCount() const { return static_cast<int>(entries_.size()); }
  const std::vector<FolderEntry>& Entries() const { return entries_; }
  std::string Notice() const;
  // True when every picture tile of the page shows its thumbnail (or its
  // file could not be read).
  bool ThumbnailsDone() const;

  void Update() override;

 private:
  struct Tile {
    GameObject* root = nullptr;
    Image* background = nullptr;
    Image* thumb = nullptr;
    RectTransform* thumbRect = nullptr;
    Text* name = nullptr;
    std::string path;  // the picture it waits for, "" for none
  };
  struct ThumbJob {
    std::string path;
    std::future<SpriteRef> result;
  };
  void Build(const std::string& title);
  void ShowPage();
  void FillTile(Tile& tile, const FolderEntry* entry);
  void ShowThumb(Tile& tile, const SpriteRef& sprite, bool failed);
  void StartThumbnails();
  bool CanGoUp() const;

  GalleryPicker* picker_ = nullptr;
  std::string folder_;
  std::vector<FolderEntry> entries_;
  int page_ = 0;
  std::vector<Tile> tiles_;
  Text* title_ = nullptr;
  Text* folderText_ = nullptr;
  Text* pageText_ = nullptr;
  Text* status_ = nullptr;
  Text* notice_ = nullptr;
  Button* up_ = nullptr;
  Button* previous_ = nullptr;
  Button* next_ = nullptr;
  std::deque<std::string> waiting_;  // pictures of the page still without a thumbnail
  std::vector<ThumbJob> jobs_;
};

}  // namespace dm::gallery
