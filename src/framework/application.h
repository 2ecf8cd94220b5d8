// The application object and the message loop. The one application object names the
// product, is the settings store, loads the version information and the keyboard
// accelerators, has the concrete application build its frame window, and runs the loop.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "framework/settings_store.h"
#include "framework/window.h"
#include "platform/window_system.h"

namespace kelto {

class CardGame;
class Application;
class FrameHost;

// The root of the application levels. Its settings reads and writes are those of the
// store it derives from.
class ApplicationBase : public SettingsStore {
 public:
  ApplicationBase(std::string_view name, std::unique_ptr<SettingsBackend> settings);
  ~ApplicationBase() override;

  // The product name ("Kelto Solitaire"), which is also the settings key.
  const std::string& Name() const { return name_; }

  // The variation the player chooses for the current game: 0 here.
  virtual std::int32_t ChooseVariation();
  // Forgets the current game.
  virtual void CloseGame();

 private:
  std::string name_;
};

// The application with its frame. Construction (steps that need no derived level) sets
// TheApplication, loads the version information of the program's own file and accelerator
// table 101. Start, called once the object is complete, runs InitMainWindow and shows the
// frame with StartupShowState; derived levels override Start, call the inherited Start
// first and then do the rest of their start-up.
class Application : public ApplicationBase {
 public:
  Application(std::string_view name, std::unique_ptr<SettingsBackend> settings);
  // Releases the version information. The frame host (with the frame window object) goes
  // last, after every derived level has finished.
  ~Application() override;

  virtual void Start();
  // Makes the frame host, the frame window and the table window and hands the host to
  // SetMainFrame. Abstract: reaching this stops the process with run-time error 211.
  virtual void InitMainWindow();
  // The product home page that "Check for Updates ..." opens. Abstract here (211).
  virtual std::string HomePageAddress();
  // Called by the message loop whenever no message waits: what the last input set going
  // (its moves, and all that answered them) has come to rest. Nothing here.
  virtual void OnIdle() {}

  FrameHost* MainFrame() const { return mainFrame_.get(); }
  void SetMainFrame(std::unique_ptr<FrameHost> host);
  AcceleratorTable Accelerators() const { return accelerators_; }

 private:
  // Declared first so that it is destroyed last.
  std::unique_ptr<FrameHost> mainFrame_;
  AcceleratorTable accelerators_ = nullptr;
};

// The application of a game: closing the game is left to the concrete level.
class GameApplication : public Application {
 public:
  using Application::Application;
  void CloseGame() override;
  // The name shown as the product's (abstract here: 211).
  virtual std::string ProductName();
};

// How the application reaches its frame window. Making one sets PlacementSection and
// DefaultMaximized (and StartupShowState to maximized when defaultMaximized), which the
// frame window's constructor reads.
class FrameHost {
 public:
  FrameHost(Application& owner, bool defaultMaximized, std::string_view placementSection);
  // Destroys the frame window object (and its window, if it still exists).
  virtual ~FrameHost();
  FrameHost(const FrameHost&) = delete;
  FrameHost& operator=(const FrameHost&) = delete;

  PlacedWindow* Window() const { return window_.get(); }
  void SetWindow(std::unique_ptr<PlacedWindow> window);
  Application& Owner() const { return owner_; }

 private:
  std::unique_ptr<PlacedWindow> window_;
  Application& owner_;
};

// The one application object; set first thing by the Application constructor, none
// before it and after it is gone.
extern Application* TheApplication;

// The current game (one module variable; the application argument is not used).
void SetCurrentGame(Application* app, CardGame* game);
CardGame* CurrentGameOf(const Application* app);

// The frame window's handle: TheApplication's MainFrame's Window's handle (none when any
// of them is missing).
WindowHandle FrameHandleOf(const Application& app);

// The message loop: fetches each message, offers it to the accelerators with the frame
// window's handle (so an accelerator reaches the frame wherever the focus is), and
// dispatches what they leave; whenever none waits, it calls the application's OnIdle
// before it waits for the next. Returns the exit code when the quit message arrives.
std::int32_t Run(Application& app);

}  // namespace kelto
