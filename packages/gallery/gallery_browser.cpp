/*
 * Shows a folder as pages of tiles and makes picture thumbnails in the background. OpenFolder
 * lists the folder, ShowPage fills a fixed set of tiles and queues pictures without a cached
 * thumbnail, StartThumbnails hands them to worker threads, and Update moves finished results into
 * the cache and onto the tiles. Workers get a copy of the path and return a sprite; the cache, the
 * queue and the widgets are left to the browser's own methods. A chosen picture goes to the
 * picker, and while that is busy keys, wheel and tile clicks are ignored.
 */
#include "packages/gallery/gallery_browser.h"

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "packages/gallery/gallery.h"
#include "packages/gallery/picker_ui.h"
#include "packages/gallery/picture_file.h"

namespace dm::gallery {

namespace {

constexpr int kThumbnailSide = 160;
constexpr int kThumbnailWorkers = 2;  // a full-size photo takes a lot of memory while it is decoded
constexpr std::size_t kThumbnailCacheSize = 400;
constexpr glm::vec2 kTileSize{180, 144};
constexpr glm::vec2 kThumbBox{164, 100};
constexpr float kTileGap = 12.0f;

// Thumbnails live for the process, so that opening the browser again is
// quick; a file is known by its path, size and change time. A null sprite
// marks a file that could not be read.
std::map<std::string, SpriteRef>& ThumbnailCache() {
  static std::map<std::string, SpriteRef> cache;
  return cache;
}

// Size and change time are part of the key, so an edited file misses its old entry and gets a new
// thumbnail. A file that stat cannot read is keyed by its path alone.
std::string CacheKey(const std::string& path) {
  struct stat st {};
  if (stat(path.c_str(), &st) != 0) return path;
  return path + "|" + std::to_string(st.st_size) + "|" + std::to_string(st.st_mtim.tv_sec) + "." +
         std::to_string(st.st_mtim.tv_nsec);
}

// Runs on a worker thread and so touches no browser state. The null it returns for an unreadable
// picture is cached too, which spares decoding the same bad file on every visit.
SpriteRef MakeThumbnail(const std::string& path) {
  PixelImage image;
  std::string error;
  if (!LoadPictureFile(path, image, error)) return nullptr;
  PixelImage small = ScaleToFit(image, kThumbnailSide);
  auto sprite = std::make_shared<Sprite>();
  sprite->width = small.width;
  sprite->height = small.height;
  sprite->rgba = std::move(small.rgba);
  return sprite;
}

// A folder drawn in amber: a tab over a body, with a darker lip.
SpriteRef FolderIcon() {
  // The lambda runs once, on the first call; later calls share the same sprite.
  static SpriteRef icon = [] {
    const int w = 96, h = 72;
    auto s = std::make_shared<Sprite>();
    s->width = w;
    s->height = h;
    s->rgba.assign(static_cast<std::size_t>(w * h * 4), 0);
    auto put = [&](int x, int y, glm::vec4 c) {
      std::uint8_t* p = s->rgba.data() + static_cast<std::size_t>((y * w + x) * 4);
      for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(c[i] * 255.0f);
    };
    const glm::vec4 body = ui::kAccent, dark{0.80f, 0.52f, 0.05f, 1.0f};
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const bool tab = y < 12 && x < 40;
        const bool inBody = y >= 10;
        // Rows 0 to 9 hold just the 40 pixel wide tab, rows 10 to 19 the dark lip across the full
        // width, and the rows from 20 down the body. Pixels not drawn keep the zero alpha they
        // were filled with.
        if (tab || inBody) put(x, y, y < 20 && inBody ? dark : body);
      }
    return s;
  }();
  return icon;
}

// The folder without "." / ".." parts or a trailing separator.
std::filesystem::path Normal(const std::string& folder) {
  std::filesystem::path p = std::filesystem::path(folder).lexically_normal();
  // Normalising "/data/a/../b/" leaves "/data/b/", whose file name is empty, so parent_path drops
  // the separator. The root "/" has no relative part and is kept as it is.
  if (!p.has_filename() && p.has_relative_path()) p = p.parent_path();
  return p;
}

// Compares whole path parts, so "/data/pic2" is not within "/data/pic", as a plain text prefix
// would claim. A folder counts as within itself.
bool Within(const std::string& path, const std::string& root) {
  const std::filesystem::path p = Normal(path), r = Normal(root);
  return std::mismatch(r.begin(), r.end(), p.begin(), p.end()).first == r.end();
}

// The folder as the player reads it: home shown as "~".
std::string Readable(const std::string& folder) {
  const std::string home = HomeFolder();
  // The character after the prefix must be a separator, so a sibling folder whose name merely
  // begins like home is not shortened. A home of "/" is excluded so that the root still reads "/".
  if (home != "/" && folder.rfind(home, 0) == 0 && (folder.size() == home.size() || folder[home.size()] == '/'))
    return "~" + folder.substr(home.size());
  return folder;
}

}  // namespace

void GalleryBrowser::Register(TypeBuilder<GalleryBrowser>& t) {
  t.Readout("Folder", &GalleryBrowser::Folder);
  t.Readout("Page", &GalleryBrowser::Page);
  t.Readout("PageCount", &GalleryBrowser::PageCount);
  t.Readout("EntryCount", &GalleryBrowser::EntryCount);
  t.Readout("Notice", &GalleryBrowser::Notice);
  t.Handler("OpenFolder", &GalleryBrowser::OpenFolder);
  t.Handler("GoUp", &GalleryBrowser::GoUp);
  t.Handler("GoHome", &GalleryBrowser::GoHome);
  t.Handler("GoPictures", &GalleryBrowser::GoPictures);
  t.Handler("NextPage", &GalleryBrowser::NextPage);
  t.Handler("PreviousPage", &GalleryBrowser::PreviousPage);
  t.Handler("OpenEntry", &GalleryBrowser::OpenEntry);
  t.Handler("Cancel", &GalleryBrowser::Cancel);
}

GalleryBrowser& GalleryBrowser::Create(GalleryPicker& picker, const std::string& title, const std::string& folder) {
  GameObject& root = ui::Overlay(picker.gameObject(), "GalleryBrowser", 900);
  GalleryBrowser& browser = root.AddComponent<GalleryBrowser>();
  browser.picker_ = &picker;
  // Build must come before OpenFolder, which writes to the labels, buttons and tiles without
  // checking that they exist.
  browser.Build(title);
  browser.OpenFolder(folder);
  return browser;
}

// Waiting on a result blocks, so closing the browser can pause for the pictures being decoded at
// that moment, at most two. Paths still queued in waiting_ are dropped.
GalleryBrowser::~GalleryBrowser() {
  // Thumbnails still being made finish here (each is one picture), then go to the cache.
  for (ThumbJob& job : jobs_)
    if (job.result.valid()) ThumbnailCache()[CacheKey(job.path)] = job.result.get();
}

void GalleryBrowser::Build(const std::string& title) {
  const glm::vec2 top{0.0f, 1.0f}, topRight{1.0f, 1.0f}, bottom{0.5f, 0.0f}, centre{0.5f, 0.5f};
  GameObject& window = ui::Panel(gameObject(), "Window", centre, centre, {0, 0}, {1200, 680}, ui::kPanel);

  title_ = &ui::Label(window, "Title", "", 34, ui::kAccent, top, {0, 0.5f}, {30, -44}, {520, 50}, true, 0);
  title_->wrap = false;
  SetTitle(title);
  folderText_ = &ui::Label(window, "Folder", "", 20, ui::kTextDim, top, {0, 0.5f}, {30, -90}, {1140, 30}, false, 0);
  folderText_->wrap = false;

  // The buttons run leftwards from the window's right edge, each step being the width plus 12:
  // CANCEL at -24, HOME at -206, PICTURES at -348 and UP at -530. The order of the calls below is
  // therefore the order on screen.
  float x = -24;
  auto topButton = [&](const char* name, const char* caption, float width, glm::vec4 color, auto action) {
    Button& b = ui::CaptionButton(window, name, caption, topRight, {1, 0.5f}, {x, -46}, {width, 64}, color,
                                  [this, action] { (this->*action)(); });
    x -= width + 12;
    return &b;
  };
  topButton("CancelButton", "CANCEL", 170, ui::kBad, &GalleryBrowser::Cancel);
  topButton("HomeButton", "HOME", 130, ui::kTile, &GalleryBrowser::GoHome);
  topButton("PicturesButton", "PICTURES", 170, ui::kTile, &GalleryBrowser::GoPictures);
  up_ = topButton("UpButton", "UP", 110, ui::kTile, &GalleryBrowser::GoUp);

  const float gridWidth = kBrowserColumns * kTileSize.x + (kBrowserColumns - 1) * kTileGap;
  GameObject& grid = ui::Box(window, "Grid", {0.5f, 1}, {0.5f, 1}, {0, -118},
                             {gridWidth, kBrowserRows * kTileSize.y + (kBrowserRows - 1) * kTileGap});
  // The tiles are made once and refilled for each page. With a tile of 180 by 144 and a gap of 12,
  // the second column starts at x 192 and the second row at y -156.
  for (int i = 0; i < kTilesPerPage; ++i) {
    const int col = i % kBrowserColumns, row = i / kBrowserColumns;
    const std::string name = "Tile (" + std::to_string(i + 1) + ")";
    Tile tile;
    tile.root = &ui::Panel(
        grid, name.c_str(), top, top,
        {static_cast<float>(col) * (kTileSize.x + kTileGap), -static_cast<float>(row) * (kTileSize.y + kTileGap)},
        kTileSize, ui::kTile);
    tile.background = tile.root->GetComponent<Image>();
    Button& b = tile.root->AddComponent<Button>();
    b.targetGraphic = tile.background;
    // The entry is worked out at click time from the current page_, so turning a page needs no new
    // listeners.
    b.onClick.AddListener([this, i] { OpenEntry(page_ * kTilesPerPage + i); });
    GameObject& thumb = ui::Box(*tile.root, "Thumb", {0.5f, 1}, {0.5f, 0.5f}, {0, -8 - kThumbBox.y / 2}, kThumbBox);
    tile.thumb = &thumb.AddComponent<Image>();
    tile.thumb->raycastTarget = false;
    tile.thumbRect = thumb.GetComponent<RectTransform>();
    tile.name = &ui::Label(*tile.root, "Name", "", 17, ui::kText, {0.5f, 0}, {0.5f, 0}, {0, 4}, {170, 30});
    tile.name->wrap = false;
    tiles_.push_back(tile);
  }
  status_ = &ui::Label(grid, "Status", "", 26, ui::kTextDim, centre, centre, {0, 0}, {900, 120});

  notice_ = &ui::Label(window, "Notice", "", 18, ui::kBad, {0, 0}, {0, 0.5f}, {24, 48}, {296, 60}, true, 0);
  previous_ = &ui::CaptionButton(window, "PreviousButton", "< PREV", bottom, centre, {-190, 48}, {160, 64}, ui::kTile,
                                 [this] { PreviousPage(); });
  pageText_ = &ui::Label(window, "PageText", "", 22, ui::kText, bottom, centre, {0, 48}, {200, 40});
  next_ = &ui::CaptionButton(window, "NextButton", "NEXT >", bottom, centre, {190, 48}, {160, 64}, ui::kTile,
                             [this] { NextPage(); });
}

void GalleryBrowser::SetTitle(const std::string& title) {
  std::string upper = title;
  // The cast matters because toupper is undefined for negative values, which a signed char holds
  // for bytes beyond ASCII.
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (title_) title_->SetText(ui::Shorten(upper, 28));
}

int GalleryBrowser::PageCount() const {
  // Rounds up: if a page held 12 tiles, 25 entries would give (25 + 11) / 12 = 3 pages. An empty
  // folder still counts as one page, so the text reads "PAGE 1 / 1".
  return std::max(1, (static_cast<int>(entries_.size()) + kTilesPerPage - 1) / kTilesPerPage);
}

std::string GalleryBrowser::Notice() const { return notice_ ? notice_->text() : std::string(); }

void GalleryBrowser::OpenFolder(const std::string& folder) {
  FolderListing listing = ListFolder(folder);
  // Set even when the listing failed, so GoUp starts from the folder that could not be opened.
  folder_ = folder;
  page_ = 0;
  entries_ = std::move(listing.entries);
  folderText_->SetText(ui::Shorten(Readable(folder), 90));
  // Clears what the last folder left; it has to precede the truncation notice, which uses the same
  // label.
  ShowNotice("");
  if (!listing.ok)
    status_->SetText("THIS FOLDER CANNOT BE OPENED.\nTRY PICTURES OR HOME.");
  else if (entries_.empty())
    status_->SetText("NO PICTURES OR FOLDERS HERE.");
  else
    status_->SetText("");
  if (listing.truncated) ShowNotice("ONLY THE FIRST " + std::to_string(kMaxFolderEntries) + " ENTRIES ARE SHOWN.");
  ShowPage();
}

bool GalleryBrowser::CanGoUp() const {
  const std::filesystem::path here = Normal(folder_);
  if (!here.has_relative_path()) return false;  // the file system's root
  const std::string home = HomeFolder(), pictures = PicturesFolder();
  // Going up stops at home for folders inside it, at the pictures folder when that lies elsewhere,
  // and otherwise at the root. With home "/home/u", "/home/u/a" can go up to "/home/u" and no
  // further, while "/mnt/usb" can reach "/mnt" and then "/".
  const std::string boundary = Within(folder_, home) ? home : (Within(folder_, pictures) ? pictures : "/");
  return here != Normal(boundary);
}

void GalleryBrowser::GoUp() {
  if (!CanGoUp()) return;
  OpenFolder(Normal(folder_).parent_path().string());
}

void GalleryBrowser::GoHome() { OpenFolder(HomeFolder()); }

void GalleryBrowser::GoPictures() {
  const std::string pictures = PicturesFolder();
  // The error_code overload does not throw; a missing pictures folder simply gives false and home
  // opens instead.
  std::error_code ec;
  OpenFolder(std::filesystem::is_directory(pictures, ec) ? pictures : HomeFolder());
}

void GalleryBrowser::NextPage() {
  if (page_ + 1 >= PageCount()) return;
  ++page_;
  ShowPage();
}

void GalleryBrowser::PreviousPage() {
  if (page_ == 0) return;
  --page_;
  ShowPage();
}

void GalleryBrowser::OpenEntry(int index) {
  if (index < 0 || index >= static_cast<int>(entries_.size()) || !picker_ || picker_->IsBusy()) return;
  // Copied on purpose: OpenFolder takes the path by reference and replaces entries_ while still
  // using it, so a reference into the list would dangle.
  const FolderEntry entry = entries_[static_cast<std::size_t>(index)];
  if (entry.isFolder)
    OpenFolder(entry.path);
  else
    picker_->Choose(entry.path, true);
}

void GalleryBrowser::Cancel() {
  if (picker_) picker_->Cancel();
}

void GalleryBrowser::ShowNotice(const std::string& text) {
  if (notice_) notice_->SetText(text);
}

void GalleryBrowser::ShowPage() {
  // Pictures of the page being left that have not started are forgotten. Jobs already running
  // carry on, and their results still reach the cache.
  waiting_.clear();
  const std::size_t first = static_cast<std::size_t>(page_) * kTilesPerPage;
  for (std::size_t i = 0; i < tiles_.size(); ++i) {
    const std::size_t at = first + i;
    // Tiles past the last entry get null, which hides them.
    FillTile(tiles_[i], at < entries_.size() ? &entries_[at] : nullptr);
  }
  pageText_->SetText("PAGE " + std::to_string(page_ + 1) + " / " + std::to_string(PageCount()));
  previous_->interactable = page_ > 0;
  next_->interactable = page_ + 1 < PageCount();
  up_->interactable = CanGoUp();
  StartThumbnails();
}

void GalleryBrowser::FillTile(Tile& tile, const FolderEntry* entry) {
  // A non-empty path means the tile waits for a thumbnail. Clearing it first keeps a late result
  // for the old page from being drawn over the new entry.
  tile.path.clear();
  tile.root->SetActive(entry != nullptr);
  if (!entry) return;
  tile.name->SetText(ui::Shorten(entry->name, 18));
  tile.background->color = ui::kTile;
  if (entry->isFolder) {
    ShowThumb(tile, FolderIcon(), false);
    return;
  }
  const auto cached = ThumbnailCache().find(CacheKey(entry->path));
  if (cached != ThumbnailCache().end()) {
    // A cached null is a known failure, shown as such at once without another decode.
    ShowThumb(tile, cached->second, cached->second == nullptr);
    return;
  }
  ShowThumb(tile, nullptr, false);
  tile.path = entry->path;
  waiting_.push_back(entry->path);
}

void GalleryBrowser::ShowThumb(Tile& tile, const SpriteRef& sprite, bool failed) {
  tile.thumb->sprite = sprite;
  if (failed) {
    tile.background->color = glm::vec4(0.35f, 0.16f, 0.16f, 1.0f);  // a file that is no picture
    // Zero alpha hides the empty picture so that the reddish tile shows through.
    tile.thumb->color = glm::vec4(0.0f);
    return;
  }
  tile.thumb->color = sprite ? glm::vec4(1.0f) : glm::vec4(0.14f, 0.17f, 0.22f, 1.0f);  // a dark slot while waiting
  glm::vec2 size = kThumbBox;
  if (sprite && sprite->width > 0 && sprite->height > 0) {
    // The smaller ratio keeps the aspect and fits both sides: a 160 by 120 thumbnail in the 164 by
    // 100 box scales by 0.833 to about 133 by 100. A tiny picture is enlarged the same way.
    const float scale =
        std::min(kThumbBox.x / static_cast<float>(sprite->width), kThumbBox.y / static_cast<float>(sprite->height));
    size = {static_cast<float>(sprite->width) * scale, static_cast<float>(sprite->height) * scale};
  }
  tile.thumbRect->sizeDelta = size;
}

bool GalleryBrowser::ThumbnailsDone() const {
  // Looks at the tiles on show, so it can be true while a job from an earlier page is still
  // running.
  return std::none_of(tiles_.begin(), tiles_.end(), [](const Tile& t) { return !t.path.empty(); });
}

void GalleryBrowser::StartThumbnails() {
  while (static_cast<int>(jobs_.size()) < kThumbnailWorkers && !waiting_.empty()) {
    std::string path = waiting_.front();
    waiting_.pop_front();
    // Leaving a page and coming back can queue a path that is still being decoded. The running job
    // will serve the tile, because Update matches results to tiles by path.
    if (std::any_of(jobs_.begin(), jobs_.end(), [&](const ThumbJob& j) { return j.path == path; })) continue;
    // The async policy is needed: a deferred task would never report ready to the zero-length wait
    // in Update.
    jobs_.push_back({path, std::async(std::launch::async, MakeThumbnail, path)});
  }
}

void GalleryBrowser::Update() {
  if (picker_ && !picker_->IsBusy()) {
    if (Input::GetKeyDown(Key::Escape)) {
      Cancel();
      // Cancelling closes the picker and may take this browser with it, so nothing more is done
      // here this frame.
      return;
    }
    if (Input::GetKeyDown(Key::Backspace)) GoUp();
    if (Input::GetKeyDown(Key::Right) || Input::GetKeyDown(Key::PageDown)) NextPage();
    if (Input::GetKeyDown(Key::Left) || Input::GetKeyDown(Key::PageUp)) PreviousPage();
    // The sign alone counts, so a fast spin within one frame still turns a single page.
    const float wheel = Input::GetAxis("Mouse ScrollWheel");  // a notch turns a page
    if (wheel < 0.0f) NextPage();
    if (wheel > 0.0f) PreviousPage();
  }
  for (auto it = jobs_.begin(); it != jobs_.end();) {
    // A wait of zero seconds only asks whether the worker is done, so a slow picture does not hold
    // the frame.
    if (it->result.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
      ++it;
      continue;
    }
    // get() empties the future, so the job has to be erased below and not polled again.
    SpriteRef sprite = it->result.get();
    auto& cache = ThumbnailCache();
    // A full cache is emptied whole instead of entry by entry. Tiles on show keep their pictures,
    // since they hold their own shared references.
    if (cache.size() >= kThumbnailCacheSize) cache.clear();
    cache[CacheKey(it->path)] = sprite;
    // If the page has changed since the job began, no tile matches and the result just stays
    // cached.
    for (Tile& tile : tiles_)
      if (tile.path == it->path) {
        ShowThumb(tile, sprite, sprite == nullptr);
        tile.path.clear();
      }
    it = jobs_.erase(it);
  }
  // Refills the worker slots freed above in the same frame.
  StartThumbnails();
}

}  // namespace dm::gallery
