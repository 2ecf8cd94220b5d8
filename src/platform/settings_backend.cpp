#include "platform/settings_backend.h"

#include <algorithm>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStringDecoder>
#include <QStringList>

namespace kelto {

namespace {
std::string Key(std::string_view section, std::string_view name) {
  if (section.empty()) return std::string(name);
  return std::string(section) + "/" + std::string(name);
}

// What we write is UTF-8 text of whole lines. Control characters, invalid UTF-8 or a
// last line cut short mean the file was damaged (or was never ours). DEL is not among
// them: the store writes it unescaped when a stored text (a file name) holds one.
bool LooksLikeSettingsText(const QByteArray& bytes) {
  if (bytes.isEmpty()) return true;
  if (!bytes.endsWith('\n')) return false;
  for (char c : bytes) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 && u != '\n' && u != '\r' && u != '\t') return false;
  }
  QStringDecoder decoder(QStringDecoder::Utf8);
  (void)QString(decoder(bytes));
  return !decoder.hasError();
}

// A settings file larger than this is not ours: it is read as empty and replaced.
constexpr qint64 kLargestSettingsFile = 1 << 20;

class DesktopSettings : public SettingsBackend {
 public:
  explicit DesktopSettings(const std::string& configDir) {
#ifdef Q_OS_WIN
    if (configDir.empty()) {
      native_ = true;
      return;
    }
#endif
    if (configDir.empty()) {
      QSettings probe(QSettings::NativeFormat, QSettings::UserScope, "Orvane", "Kelto Solitaire");
      file_ = probe.fileName();
    } else {
      file_ = QString::fromStdString(DesktopSettingsFile(configDir));
    }
  }

  std::optional<std::string> Get(std::string_view section, std::string_view name) override {
    if (!native_ && !FileIsSound()) return std::nullopt;
    auto settings = Open();
    if (settings->status() != QSettings::NoError) return std::nullopt;
    const QVariant value = settings->value(QString::fromStdString(Key(section, name)));
    if (!value.isValid()) return std::nullopt;
    if (value.typeId() == QMetaType::QStringList) {
      return value.toStringList().join(QStringLiteral(", ")).toStdString();
    }
    if (!value.canConvert<QString>()) return std::nullopt;
    return value.toString().toStdString();
  }

  void Set(std::string_view section, std::string_view name, std::string_view value) override {
    if (!native_) {
      // A damaged file is replaced by a sound one holding what is written from now on.
      if (!FileIsSound()) QFile::remove(file_);
      QDir().mkpath(QFileInfo(file_).absolutePath());
    }
    auto settings = Open();
    settings->setValue(QString::fromStdString(Key(section, name)),
                       QString::fromUtf8(value.data(), static_cast<qsizetype>(value.size())));
    settings->sync();
  }

  std::vector<std::pair<std::string, std::string>> All() override {
    std::vector<std::pair<std::string, std::string>> all;
    if (!native_ && !FileIsSound()) return all;
    auto settings = Open();
    if (settings->status() != QSettings::NoError) return all;
    for (const QString& key : settings->allKeys()) {
      const QVariant value = settings->value(key);
      QString text = value.typeId() == QMetaType::QStringList
                         ? value.toStringList().join(QStringLiteral(", "))
                         : value.toString();
      all.emplace_back(key.toStdString(), text.toStdString());
    }
    std::sort(all.begin(), all.end());
    return all;
  }

 private:
  std::unique_ptr<QSettings> Open() const {
    if (native_) {
      return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope, "Orvane",
                                         "Kelto Solitaire");
    }
    return std::make_unique<QSettings>(file_, QSettings::IniFormat);
  }

  // A file that is missing is sound (it reads as empty). One that is huge, is not whole
  // lines of text, or does not parse is garbage and reads as empty.
  bool FileIsSound() const {
    QFileInfo info(file_);
    if (!info.exists()) return true;
    if (info.size() > kLargestSettingsFile) return false;
    QFile file(file_);
    if (!file.open(QIODevice::ReadOnly)) return true;  // unreadable: QSettings reads nothing
    const QByteArray bytes = file.readAll();
    if (!LooksLikeSettingsText(bytes)) return false;
    QSettings settings(file_, QSettings::IniFormat);
    return settings.status() == QSettings::NoError;
  }

  bool native_ = false;
  QString file_;
};
}  // namespace

std::optional<std::string> MemorySettings::Get(std::string_view section, std::string_view name) {
  auto it = values_.find(Key(section, name));
  if (it == values_.end()) return std::nullopt;
  return it->second;
}

void MemorySettings::Set(std::string_view section, std::string_view name, std::string_view value) {
  values_[Key(section, name)] = std::string(value);
}

std::vector<std::pair<std::string, std::string>> MemorySettings::All() {
  return {values_.begin(), values_.end()};
}

std::unique_ptr<SettingsBackend> MakeDesktopSettings(const std::string& configDir) {
  return std::make_unique<DesktopSettings>(configDir);
}

std::string DesktopSettingsFile(const std::string& configDir) {
  return configDir + "/Orvane/Kelto Solitaire.conf";
}

}  // namespace kelto
