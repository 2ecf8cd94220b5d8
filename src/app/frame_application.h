// The product levels of the application object (FrameApplication, TabletopApplication),
// the levels of the frame host that reach the table, and the menu toggles bound to a
// setting (the Animation switch among them).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "framework/application.h"
#include "framework/command_ids.h"
#include "platform/graphics.h"

namespace kelto {

class TableWindow;
class TableFrameHost;

// Posted to the frame once the Information box of the start has closed: finish start-up.
inline constexpr std::uint32_t StartUpMessage = 1125;

// The table colour when none (or an unusable one) is stored.
inline constexpr std::int32_t DefaultTableRed = 63;
inline constexpr std::int32_t DefaultTableGreen = 127;
inline constexpr std::int32_t DefaultTableBlue = 63;

// A checked menu item bound to a boolean setting: toggling flips the value, the check
// mark and the stored setting together. Construction reads the value and sets the check
// mark; a derived level applies the value from its own constructor.
class MenuToggle {
 public:
  MenuToggle(SettingsStore& store, std::uint16_t commandId, MenuHandle menu,
             std::string_view section, std::string_view key, bool defaultValue);
  virtual ~MenuToggle() = default;
  MenuToggle(const MenuToggle&) = delete;
  MenuToggle& operator=(const MenuToggle&) = delete;

  // Called with the value whenever it is set, at construction too.
  virtual void OnChange(bool value);
  // Flips the value, the check mark and the setting; answers 0 (the command is handled).
  std::int32_t Toggle();

  bool Value() const { return value_; }
  std::uint16_t CommandId() const { return commandId_; }

 private:
  SettingsStore& store_;
  std::uint16_t commandId_;
  MenuHandle menu_;
  std::string section_;
  std::string key_;
  bool value_;
};

// Table > Animation: sixteen animation steps a move when on, one when off.
class AnimationToggle : public MenuToggle {
 public:
  AnimationToggle(SettingsStore& store, MenuHandle menu);
  void OnChange(bool value) override;
};

// The application of the product family: its product name is the family word, a blank
// and the application's own short name, and it owns the frame's table, sound and
// Information box at start.
class FrameApplication : public GameApplication {
 public:
  FrameApplication(std::string_view familyWord, std::string_view shortName,
                   std::unique_ptr<SettingsBackend> settings);
  ~FrameApplication() override;

  // After the inherited start (frame made and shown): the table colour and the sound
  // switch from the settings, the table's window over the frame's client area, and the
  // Sound Effects check mark.
  void Start() override;
  std::string ProductName() override;
  // The donation page that Product > Make a Donation opens. Abstract here (211).
  virtual std::string DonationPageAddress();
  // The end of start-up: the Information box, then the start-up message to the frame.
  virtual void AfterStart();

  const std::string& FamilyWord() const { return familyWord_; }
  const std::string& ShortName() const { return shortName_; }

 private:
  std::string familyWord_;
  std::string shortName_;
};

// The application of a card table: the Animation switch and the table picture's path.
class TabletopApplication : public FrameApplication {
 public:
  TabletopApplication(std::string_view shortName, std::unique_ptr<SettingsBackend> settings);
  ~TabletopApplication() override;

  void Start() override;

  // The file of the table picture; "" for none.
  const std::string& ImagePath() const { return imagePath_; }
  void SetImagePath(std::string_view path) { imagePath_ = std::string(path); }
  // The Animation toggle; none before Start.
  AnimationToggle* Animation() const { return animation_.get(); }

 private:
  std::unique_ptr<AnimationToggle> animation_;
  std::string imagePath_;
};

// The one tabletop application (the same object as TheApplication) once its start has
// begun; none before and after.
extern TabletopApplication* TheFrameApplication;

// The frame host of a product application: it knows its application.
class ApplicationHost : public FrameHost {
 public:
  ApplicationHost(FrameApplication& application, bool defaultMaximized);

  FrameApplication& Application() const { return application_; }

 private:
  FrameApplication& application_;
};

// The frame host of a tabletop application: it also reaches the table window, which it
// owns from the moment the concrete application hands it over, and keeps the picture the
// table shows.
class TableFrameHost : public ApplicationHost {
 public:
  using ApplicationHost::ApplicationHost;
  ~TableFrameHost() override;

  TableWindow* Table() const { return table_.get(); }
  void SetTable(std::unique_ptr<TableWindow> table);
  // The picture the table was given; the host keeps it for as long as the table lives.
  const Bitmap* Picture() const { return picture_.get(); }
  void KeepPicture(std::unique_ptr<Bitmap> picture) { picture_ = std::move(picture); }

 private:
  // Declared before the table so that the table goes first.
  std::unique_ptr<Bitmap> picture_;
  std::unique_ptr<TableWindow> table_;
};

// Accessors used across the shell: each answers none while what it reaches is missing.
WindowHandle FrameHandle();
TableFrameHost* MainHost();
TableWindow* TableWindowOf(const TableFrameHost* host);
// The frame's Game menu: the third popup of its menu bar.
MenuHandle GameMenuOf(WindowHandle frame);

// The table colour in the settings, each component 0..255 or its default.
Colour StoredTableColour(SettingsStore& store);

}  // namespace kelto
