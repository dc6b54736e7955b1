#pragma once
// The dialog that teaches the icon of a formation slot: the icon enlarged, the
// characters filtered as the player types, and a new character's fields.
#include <QDialog>

#include "app/dialogs/TeachRequest.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace app {

class TTeachDialog : public QDialog {
 public:
  TTeachDialog(QWidget* parent, const TTeachRequest& request);
  // The character chosen in the list, or the new one when its box is checked.
  TTeachAnswer Answer() const;

  // How much larger than the icon square the dialog shows it.
  static constexpr int kZoom = 3;

 private:
  void Refilter();
  void NewToggled(bool on);
  void UpdateOk();

  TTeachRequest FRequest;
  QLineEdit* FFilter = nullptr;
  QListWidget* FList = nullptr;
  QGroupBox* FNewBox = nullptr;
  QLineEdit* FNewName = nullptr;
  std::array<QLineEdit*, 3> FNewGroups{};
  QLabel* FNewRefusal = nullptr;
  QPushButton* FOk = nullptr;
};

}  // namespace app
