#pragma once
// What each of the window's buttons does, in the player's words, with the keys
// that do the same.

namespace app {

class TForm1;

// Gives every button of the window its tooltip; the keys named are those the
// window's shortcuts and actions have.
void SetButtonToolTips(TForm1& form);

}  // namespace app
