// Battle-database handlers not written yet: bound to their controls, they do
// nothing. Each goes when its real definition arrives in battles/.
#include "app/VeldaUnit1.h"

namespace app {

void TForm1::Button2Click(QObject*) {}
void TForm1::Button3Click(QObject*) {}
void TForm1::Button4Click(QObject*) {}
void TForm1::Button5Click(QObject*) {}
void TForm1::Button6Click(QObject*) {}
void TForm1::Button7Click(QObject*) {}
void TForm1::Button8Click(QObject*) {}
void TForm1::Button9Click(QObject*) {}
void TForm1::Button14Click(QObject*) {}
void TForm1::Button15Click(QObject*) {}
void TForm1::Button16Click(QObject*) {}
void TForm1::Button17Click(QObject*) {}
void TForm1::Button18Click(QObject*) {}
void TForm1::Button19Click(QObject*) {}
void TForm1::TreeView1Click(QObject*) {}
void TForm1::ReadBattleDB() {}
void TForm1::SearchPartyExecute(QObject*) {}
void TForm1::Button13Click(QObject*) {}
void TForm1::UpDateDBExecute(QObject*) {}
void TForm1::Button12Click(QObject*) {}
void TForm1::Button24Click(QObject*) {}
void TForm1::DmfOpenDialogExecute(QObject*) {}

}  // namespace app
