// The writes of the two databases: the backup rotation, once per session, and
// the database file with its second copy.
#include <QFileInfo>

#include "app/lifecycle/Progress.h"
#include "app/window/VeldaUnit1.h"
#include "persistence/resfile.h"
#include "rtl/datamodule.h"
#include "rtl/files.h"

namespace app {

QStringList TForm1::RotateBackups(const TDatabaseFiles& files, const TDatabaseState& state,
                                  TRotation& rotation, const rtl::TProgressReport& progress) {
  // Once the file no longer holds the last close, rotating would push that
  // close out of the backups. A database that came from a backup or from
  // nothing leaves every backup as it is: they may be the last good copies.
  if (rotation.MainReplaced ||
      (state.Origin != TDatabaseOrigin::File && state.Origin != TDatabaseOrigin::NoFile))
    return {};
  const auto copies = files.RotationCopies();
  qint64 before = 0;
  qint64 total = 0;
  for (size_t i = rotation.StepsDone; i < copies.size(); ++i)
    total += QFileInfo(DatabasePath(copies[i].first)).size();
  for (; rotation.StepsDone < copies.size(); ++rotation.StepsDone) {
    const auto& [from, to] = copies[rotation.StepsDone];
    const QString source = DatabasePath(from);
    if (!QFileInfo(source).isFile()) continue;  // nothing to keep yet (the first runs)
    const qint64 size = QFileInfo(source).size();
    const QString error = rtl::CopyFileOverwrite(
        source, DatabasePath(to),
        [&](qint64 done, qint64) { rtl::Report(progress, before + done, total); });
    before += size;
    // The steps after this one would overwrite what it failed to keep.
    if (!error.isEmpty()) return {QStringLiteral("%1（%2）").arg(to, error)};
  }
  return {};
}

void TForm1::SaveDatabase(rtl::TDataModule* container, const TDatabaseFiles& files,
                          const TDatabaseState& state, TRotation& rotation) {
  if (state.Origin == TDatabaseOrigin::Unreadable) return;
  // One image for both files: the same bytes as two writes of the container.
  const persistence::TResourceImage image = persistence::ComponentToResourceImage(container);
  const std::vector<QByteArrayView> pieces = image.Pieces();
  qint64 imageSize = 0;
  for (QByteArrayView piece : pieces) imageSize += piece.size();
  // A copy the disk would not read at the start is kept as it is.
  const bool writeCopy =
      state.Origin != TDatabaseOrigin::Fallback && !state.UnreadableBackups.contains(files.Copy);

  TProgress progress(this, files.Main, TProgress::TUnit::Bytes, 0);
  FBackupFailures +=
      RotateBackups(files, state, rotation, progress.Reporter(TProgress::TUnit::Bytes));
  const qint64 total = imageSize * (writeCopy ? 2 : 1);
  progress.Restart(TProgress::TUnit::Bytes, total);
  rtl::WriteFileAtomically(DatabasePath(files.Main), pieces,
                           [&](qint64 done, qint64) { progress.Step(done); });
  rotation.MainReplaced = true;
  if (writeCopy)
    rtl::WriteFileAtomically(DatabasePath(files.Copy), pieces,
                             [&](qint64 done, qint64) { progress.Step(imageSize + done); });
}

void TForm1::KeepCharaDatabaseAsBackup() {
  const QStringList failed = RotateBackups(kCharaFiles, FCharaState, FCharaRotation);
  // The build would replace the only file that still holds the last close.
  if (!failed.isEmpty())
    throw rtl::Exception(
        QStringLiteral("バックアップ %1 を作成できないため、Chara.dfm は置き換えません。")
            .arg(failed.join(QStringLiteral("、"))));
}

void TForm1::SaveChara(QObject*) {
  SaveDatabase(CharaContainer, kCharaFiles, FCharaState, FCharaRotation);
}

void TForm1::SaveParty(QObject*) {
  SaveDatabase(PartyContainer, kPartyFiles, FPartyState, FPartyRotation);
}

void TForm1::WriteDatabasesTo(const QString& folder) {
  rtl::ForceDirectories(folder);
  if (CharaContainer)
    persistence::WriteComponentResFile(rtl::ResolveFileName(folder, kCharaFiles.Main),
                                       CharaContainer);
  if (PartyContainer)
    persistence::WriteComponentResFile(rtl::ResolveFileName(folder, kPartyFiles.Main),
                                       PartyContainer);
}

}  // namespace app
