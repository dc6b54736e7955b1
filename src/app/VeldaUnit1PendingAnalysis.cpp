// Screenshot handlers not written yet: bound to their controls, they do
// nothing. Each goes when its real definition arrives in analysis/.
#include "app/VeldaUnit1.h"

namespace app {

void TForm1::Button25Click(QObject*) {}
void TForm1::Button26Click(QObject*) {}
void TForm1::Button28Click(QObject*) {}
void TForm1::Button29Click(QObject*) {}
void TForm1::Button34Click(QObject*) {}
void TForm1::Button35Click(QObject*) {}
void TForm1::TrackBar1Change(QObject*) {}
void TForm1::TrackBar2Change(QObject*) {}
void TForm1::Button22Click(QObject*) {}
void TForm1::Button23Click(QObject*) {}

}  // namespace app
