// CSV build handlers not written yet: bound to their controls, they do
// nothing. Each goes when its real definition arrives in tools/.
#include "app/VeldaUnit1.h"

namespace app {

void TForm1::Button1Click(QObject*) {}
void TForm1::Button21Click(QObject*) {}
void TForm1::Button27Click(QObject*) {}
void TForm1::Button30Click(QObject*) {}
void TForm1::Button31Click(QObject*) {}
void TForm1::Button32Click(QObject*) {}
void TForm1::Button33Click(QObject*) {}

}  // namespace app
