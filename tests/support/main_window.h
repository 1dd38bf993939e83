#pragma once
// A main window for tests: options that skip the single-instance check, the built core module,
// and the start that shows the window and runs its initialisation.
#include <QFile>
#include <QSize>
#include <QString>
#include <memory>

#include "shell/form_main.h"
#include "shell/module_factory.h"

namespace vltest {

// The core module the build wrote beside the program (the tests' VL_APP_DIR).
inline QString builtCoreModule() { return qEnvironmentVariable("VL_APP_DIR") + QStringLiteral("/vl-core.cdb"); }

// Options of a window whose program is `program`, reading modules through `factory` (real module
// files when none is given); `core` empty: the core module found from the program's folder.
inline vl::MainWindowOptions windowOptions(const QString &program, vl::ModuleDatabaseFactory factory = {},
                                           const QString &core = {}) {
  vl::MainWindowOptions options;
  options.programPath = program;
  options.coreModulePath = core;
  options.databaseFactory = factory ? std::move(factory) : vl::moduleDatabaseFactory();
  options.singleInstanceCheck = false;
  return options;
}

// A window on the built core module whose program lives in `folder`; none when the build wrote
// no core module.
inline std::unique_ptr<vl::TformMain> coreModuleWindow(const QString &folder) {
  if (!QFile::exists(builtCoreModule())) return nullptr;
  return std::make_unique<vl::TformMain>(windowOptions(folder + QStringLiteral("/VL"), {}, builtCoreModule()));
}

// Sizes and shows the window, then loads its modules as the start-up timer would.
inline void startWindow(vl::TformMain &window, QSize size = QSize(900, 600)) {
  window.resize(size);
  window.show();
  window.runInitialisation();
}

}  // namespace vltest
