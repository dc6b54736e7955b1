// `make run` without a display: the installed folder's start script recognises the
// demo screenshots against the demo databases and writes nothing.
#include <gtest/gtest.h>

#include <QDirIterator>
#include <QProcess>
#include <map>

#include "CliTestSupport.h"
#include "DemoData.h"

namespace {

using clitest::FilesIn;

TEST(HeadlessRun, RecognisesTheDemoScreenshotsOfAFreshInstallation) {
  // Installs the build tree into a temporary prefix with cmake, as `make run` would, and then runs
  // the start script on that folder.
  QTemporaryDir portable;
  const clitest::TRun install =
      clitest::Run(QStringLiteral(VELDA_CMAKE),
                   {"--install", QStringLiteral(VELDA_BINARY_DIR), "--prefix", portable.path()});
  ASSERT_EQ(install.ExitCode, 0) << install.Err.toStdString();
  const auto installed = FilesIn(portable.path());
  ASSERT_TRUE(installed.count("VeldaProject1"));
  ASSERT_TRUE(installed.count("demo/Chara.dfm"));

  QProcess run;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  // Removing both display variables sends the program down its no-display path.
  environment.remove(QStringLiteral("DISPLAY"));
  environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
  run.setProcessEnvironment(environment);
  run.start(QStringLiteral("bash"),
            {QStringLiteral(VELDA_SOURCE_DIR "/scripts/run-portable.sh"), portable.path()});
  // The run has 60 s to finish.
  ASSERT_TRUE(run.waitForFinished(60000));
  const QString out = QString::fromUtf8(run.readAllStandardOutput());
  const QString err = QString::fromUtf8(run.readAllStandardError());
  ASSERT_EQ(run.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(run.exitCode(), 0) << err.toStdString();
  EXPECT_EQ(err, "");
  // Each shot's path line and formation line must appear, and the trailing newline stops a longer
  // line with the same start from passing.
  for (const cli::TDemoShot& shot : cli::DemoShots()) {
    EXPECT_TRUE(out.contains("demo/screenshots/" + shot.FileName + u'\n'))
        << shot.FileName.toStdString();
    EXPECT_TRUE(out.contains("  相手編成: " + cli::DemoFormation(shot.Icons) + u'\n'))
        << shot.FileName.toStdString();
  }
  // The file map after the run must equal the map right after installing, so the run wrote,
  // changed and removed nothing.
  EXPECT_EQ(FilesIn(portable.path()), installed);
}

}  // namespace
