#pragma once
// The gallery picker: lets the player choose a picture file on this
// computer, scales it to fit the requested size (aspect kept, never
// enlarged), writes the copy as PNG into the persistent data folder under
// the requested name and reports the copy's path.
//
//   picker.Show({"Select Image", "billboardcustomimage.sav", 1024});
//   sub = picker.onPicked.Subscribe([](const std::string& copy) { ... });
//
// How the player chooses: the desktop's own file dialog (zenity or kdialog)
// when one is installed and the game has a display, else the in-game
// browser over the Pictures folder and home, with thumbnails, folders and a
// cancel button. A cancel reports nothing. A chosen file that is not a
// picture, is over 50 MB or 16384 pixels a side, or is corrupt is refused:
// the log gets "Failed to load texture url:file://PATH", nothing is stored,
// and onRefused reports the URL. Scripts and tests pick a given file with
// PickFile (the handler "PickFile"), which does the same work at once.
//
// The copy is prepared on a worker thread for the dialog and the browser
// (a large photo takes a moment), and at once for PickFile; either way the
// events are raised on the main thread.
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/data/type_registry.h"
#include "packages/gallery/picture_file.h"

namespace dm::gallery {

inline constexpr int kDefaultMaxSize = 1024;
// Where the copy goes when a request names no output file (the profile's picture).
inline constexpr const char* kDefaultCacheName = "profilecustomimage.sav";

struct PickRequest {
  std::string title = "Select Image";
  std::string outputFileName;  // a plain file name in the data folder; "" for the default cache name
  int maxSize = kDefaultMaxSize;
};

// A listener's place in an event; dropping it (or the listener's object
// going) ends the subscription. Safe in either order with the event.
class Subscription {
 public:
  Subscription() = default;
  Subscription(Subscription&&) noexcept = default;
  Subscription& operator=(Subscription&& other) noexcept {
    if (this != &other) {
      Reset();
      token_ = std::move(other.token_);
    }
    return *this;
  }
  ~Subscription() { Reset(); }
  void Reset() {
    if (auto t = token_.lock()) *t = false;
    token_.reset();
  }
  bool Active() const {
    auto t = token_.lock();
    return t && *t;
  }

 private:
  template <class>
  friend class PickerEvent;
  explicit Subscription(std::weak_ptr<bool> token) : token_(std::move(token)) {}
  std::weak_ptr<bool> token_;
};

// An event with any number of listeners, called in the order they subscribed.
template <class Arg>
class PickerEvent {
 public:
  [[nodiscard]] Subscription Subscribe(std::function<void(Arg)> listener) {
    auto token = std::make_shared<bool>(true);
    listeners_.push_back({token, std::move(listener)});
    return Subscription(token);
  }
  void Raise(Arg value) {
    // A listener may subscribe or unsubscribe others while it runs: walk a copy.
    std::vector<Listener> now = listeners_;
    for (const Listener& l : now)
      if (*l.token) l.call(value);
    std::erase_if(listeners_, [](const Listener& l) { return !*l.token; });
  }
  std::size_t Count() const {
    std::size_t n = 0;
    for (const Listener& l : listeners_) n += *l.token ? 1 : 0;
    return n;
  }

 private:
  struct Listener {
    std::shared_ptr<bool> token;
    std::function<void(Arg)> call;
  };
  std::vector<Listener> listeners_;
};

class GalleryBrowser;
class DesktopDialog;

class GalleryPicker : public Component {
  DM_COMPONENT(GalleryPicker)
 public:
  static void Register(TypeBuilder<GalleryPicker>& t);
  GalleryPicker();
  ~GalleryPicker() override;

  // The copy's file name for requests that name none.
  std::string defaultCacheName = kDefaultCacheName;
  // Use the desktop's file dialog when one is installed (never headless).
  bool useDesktopDialog = true;
  // Where the browser opens: "" for the Pictures folder (home when it is missing).
  std::string startFolder;

  // The path of the copy, once it is written.
  PickerEvent<const std::string&> onPicked;
  // The "file://" URL of a chosen file that was refused.
  PickerEvent<const std::string&> onRefused;

  // Opens the picker for this request (an open one takes the new request).
  // A request whose output name is not a plain file name is refused with a
  // logged error and the picker stays closed.
  void Show(const PickRequest& request);
  // Picks this file now, for the open request (or, when none is open, for a
  // request with the default cache name), and closes the picker.
  void PickFile(const std::string& path);
  // Closes the picker without a result.
  void Cancel();

  bool IsOpen() const { return open_; }
  // True while a chosen file is being copied.
  bool IsBusy() const { return job_.valid(); }
  // Where the default cache file is (or will be) in the data folder.
  std::string DefaultCachePath() const;
  const PickRequest& request() const { return request_; }
  // The in-game browser while it is showing, else null.
  GalleryBrowser* browser() const { return browser_; }

  void Update() override;
  void OnDisable() override;

 private:
  friend class GalleryBrowser;
  // The browser's choice: copied on a worker thread.
  void Choose(const std::string& path, bool keepBrowserOnRefusal);
  void Finish(const std::string& source, const PreparedPicture& result);
  std::string OutputPath() const;
  void CloseViews();
  void ShowBrowser();
  void ShowWaitingCard(const std::string& text);

  PickRequest request_;
  bool open_ = false;
  bool keepBrowserOnRefusal_ = false;
  std::string jobSource_;
  std::future<PreparedPicture> job_;
  GalleryBrowser* browser_ = nullptr;
  GameObject* waitingCard_ = nullptr;
  std::unique_ptr<DesktopDialog> dialog_;
};

// Registers GalleryPicker and GalleryBrowser.
void RegisterGalleryTypes();

}  // namespace dm::gallery
