// kelto-drive [--config DIR] [--seed N] [--real-time] [--show] [SCRIPT]
//
// Runs the program on the offscreen platform (or on the current display with --show),
// takes commands one a line from SCRIPT or standard input, and prints what happens. The
// exit status is 1 when any line gave an error, 2 for bad options.
#include <QTemporaryDir>
#include <QtGlobal>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>

#include "driver.h"
#include "script.h"

namespace {

void Usage() {
  std::cerr << "usage: kelto-drive [--config DIR] [--seed N] [--real-time] [--show] [SCRIPT]\n";
}

}  // namespace

int main(int argc, char** argv) {
  kelto::drive::DriverOptions options;
  bool show = false;
  std::optional<std::string> scriptPath;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--config" && i + 1 < argc) {
      options.configDir = argv[++i];
    } else if (arg == "--seed" && i + 1 < argc) {
      const auto seed = kelto::drive::ParseNumber(argv[++i]);
      if (!seed) {
        Usage();
        return 2;
      }
      options.seed = static_cast<std::uint32_t>(*seed);
    } else if (arg == "--real-time") {
      options.realTime = true;
    } else if (arg == "--show") {
      show = true;
    } else if (!arg.empty() && arg[0] != '-' && !scriptPath) {
      scriptPath = arg;
    } else {
      Usage();
      return 2;
    }
  }

  if (!show) qputenv("QT_QPA_PLATFORM", "offscreen");
  // A $TMPDIR that names no folder gives way to the system's temporary folder for the whole
  // run, Qt's own files included.
  if (const char* named = std::getenv("TMPDIR"); named != nullptr) {
    const std::string usable = kelto::drive::TemporaryFolder();
    if (usable != named) {
      std::cerr << "kelto-drive: $TMPDIR (" << named << ") is no folder; using " << usable << '\n';
      qputenv("TMPDIR", QByteArray::fromStdString(usable));
    }
  }

  std::ifstream file;
  if (scriptPath) {
    file.open(*scriptPath);
    if (!file) {
      std::cerr << "kelto-drive: cannot read " << *scriptPath << '\n';
      return 2;
    }
  }
  std::istream& in = scriptPath ? static_cast<std::istream&>(file) : std::cin;

  // A fresh, empty settings folder unless one was given; removed at the end.
  std::optional<QTemporaryDir> freshConfig;
  if (options.configDir.empty()) {
    freshConfig.emplace(QString::fromStdString(kelto::drive::TemporaryFolder()) +
                        "/kelto-drive-config-XXXXXX");
    if (!freshConfig->isValid()) {
      std::cerr << "kelto-drive: cannot make a temporary folder\n";
      return 2;
    }
    options.configDir = freshConfig->path().toStdString();
  }

  bool hadError = false;
  {
    kelto::drive::Driver driver(options, std::cout);
    std::string line;
    while (std::getline(in, line)) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      driver.RunLine(line);
    }
    driver.Finish();
    hadError = driver.HadError();
  }
  std::cout.flush();
  return hadError ? 1 : 0;
}
