#pragma once
// One application object for every test of a test program, on the offscreen
// platform, with the classes the database reader needs registered. Include it
// from exactly one source file of the program.
#include <gtest/gtest.h>

#include <QApplication>
#include <memory>

#include "records/Registration.h"
#include "rtl/datamodule.h"

namespace testsupport {

class TQtEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "velda_tests";
    static char* argv[] = {name, nullptr};
    FApplication = std::make_unique<QApplication>(argc, argv);
    records::RegisterRecordClasses();
    rtl::RegisterClasses({&rtl::TDataModule::StaticClassInfo()});
  }
  void TearDown() override { FApplication.reset(); }

 private:
  std::unique_ptr<QApplication> FApplication;
};

[[maybe_unused]] inline ::testing::Environment* const gQtEnvironment =
    ::testing::AddGlobalTestEnvironment(new TQtEnvironment);

}  // namespace testsupport
