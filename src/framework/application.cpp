/*
 * Ties together the program's lifetime: one application object, its frame and the message loop.
 * Constructing an Application publishes it in TheApplication; Start then relies on the derived
 * InitMainWindow to supply a frame host, and Run pumps messages until quitting. The current game
 * is a separate module variable, a plain pointer that is neither owned nor deleted here.
 */
#include "framework/application.h"

#include "framework/command_ids.h"
#include "framework/runtime_error.h"
#include "framework/version_info.h"
#include "platform/version_block.h"

namespace kelto {

Application* TheApplication = nullptr;

namespace {
CardGame* currentGame = nullptr;
}  // namespace

ApplicationBase::ApplicationBase(std::string_view name, std::unique_ptr<SettingsBackend> settings)
    : SettingsStore(std::move(settings)), name_(name) {}

ApplicationBase::~ApplicationBase() = default;

std::int32_t ApplicationBase::ChooseVariation() {
  return 0;
}

void ApplicationBase::CloseGame() {
  currentGame = nullptr;
}

Application::Application(std::string_view name, std::unique_ptr<SettingsBackend> settings)
    : ApplicationBase(name, std::move(settings)) {
  TheApplication = this;
  // The program's own file, as the system names it: its case and every character kept.
  LoadVersionInfo(ExecutablePath());
  accelerators_ = LoadAccelerators(FrameMenuId);
}

// The frame host must go while TheApplication is still set: the PlacedWindow inside it saves its
// placement through that pointer when destroyed, and skips the save when the pointer is null.
Application::~Application() {
  ReleaseVersionInfo();
  mainFrame_.reset();
  if (TheApplication == this) TheApplication = nullptr;
}

void Application::Start() {
  InitMainWindow();
  if (mainFrame_ && mainFrame_->Window() != nullptr) {
    ShowNativeWindow(mainFrame_->Window()->Handle(), StartupShowState);
  }
}

void Application::InitMainWindow() {
  RuntimeError(AbstractOperationError);
}

std::string Application::HomePageAddress() {
  RuntimeError(AbstractOperationError);
}

void Application::SetMainFrame(std::unique_ptr<FrameHost> host) {
  mainFrame_ = std::move(host);
}

// The inherited version is not called, so closing at this level leaves the current game set.
void GameApplication::CloseGame() {}

std::string GameApplication::ProductName() {
  RuntimeError(AbstractOperationError);
}

FrameHost::FrameHost(Application& owner, bool defaultMaximized, std::string_view placementSection)
    : owner_(owner) {
  PlacementSection = std::string(placementSection);
  DefaultMaximized = defaultMaximized;
  // Provisional: the PlacedWindow constructor chooses the state again from the stored settings,
  // with DefaultMaximized as its last resort.
  if (defaultMaximized) StartupShowState = SW_SHOWMAXIMIZED;
}

FrameHost::~FrameHost() = default;

void FrameHost::SetWindow(std::unique_ptr<PlacedWindow> window) {
  window_ = std::move(window);
}

void SetCurrentGame(Application*, CardGame* game) {
  currentGame = game;
}

CardGame* CurrentGameOf(const Application*) {
  return currentGame;
}

WindowHandle FrameHandleOf(const Application& app) {
  const FrameHost* host = app.MainFrame();
  if (host == nullptr || host->Window() == nullptr) return {};
  return host->Window()->Handle();
}

std::int32_t Run(Application& app) {
  Message message;
  while (true) {
    if (!PeekNextMessage(message)) {
      // Runs each time the queue is found empty, before the waiting fetch; the message fetched
      // there still passes through the accelerators below.
      app.OnIdle();
      if (!GetNextMessage(message)) break;
    }
    if (TranslateAccelerator(FrameHandleOf(app), app.Accelerators(), message)) continue;
    DispatchWindowMessage(message);
  }
  return static_cast<std::int32_t>(message.wParam);
}

}  // namespace kelto
