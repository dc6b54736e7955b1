/*
 * Sets the window's button tooltips from one table. Each entry pairs a pointer to a TForm1 button
 * member with its UTF-8 text. SetButtonToolTips walks the table in order and gives each button of
 * the form it is given its text.
 */
#include "ToolTips.h"

#include <QPushButton>

#include "app/window/VeldaUnit1.h"

namespace app {

namespace {

struct TTip {
  // A pointer to member, so the table is built without a window. It is resolved against whichever
  // form is passed in.
  QPushButton* TForm1::*Button;
  const char* Text;
};

// Keys are named as the shortcuts have them (VeldaUnit1Keyboard.cpp,
// VeldaUnit1ImageFiles.cpp).
const TTip kTips[] = {
    {&TForm1::Button10, "キャラクターツリーのグループをすべて閉じます"},
    {&TForm1::Button11, "キャラクターツリーのグループをすべて開きます"},
    {&TForm1::Button14,
     "下のメモで選んだ行（相手編成の一覧の1行など）の5体を、編成内容の1〜5に貼り付けます"},
    {&TForm1::Button15, "メモで選んだ文字のキャラクターを、編成内容の1から順に貼り付けます"},
    {&TForm1::Button16, "メモで選んだ文字のキャラクターを、編成内容の2から順に貼り付けます"},
    {&TForm1::Button17, "メモで選んだ文字のキャラクターを、編成内容の3から順に貼り付けます"},
    {&TForm1::Button18, "メモで選んだ文字のキャラクターを、編成内容の4から順に貼り付けます"},
    {&TForm1::Button19, "メモで選んだ文字のキャラクターを、編成内容の5に貼り付けます"},
    {&TForm1::Button3, "編成内容の1を空にします"},
    {&TForm1::Button4, "編成内容の2を空にします"},
    {&TForm1::Button5, "編成内容の3を空にします"},
    {&TForm1::Button6, "編成内容の4を空にします"},
    {&TForm1::Button7, "編成内容の5を空にします"},
    {&TForm1::Button8, "編成内容の5体を「相手編成」の欄にコピーします"},
    {&TForm1::Button9, "編成内容の5体を備考欄にコピーします（勝った攻め編成を書くときに）"},
    {&TForm1::Button2, "編成内容の5枠をすべて空にします"},
    {&TForm1::Button34, "相手編成の画像を、アイコンの列の幅に合わせて拡大・縮小します"},
    {&TForm1::Button25,
     "コピーした相手の防衛編成のスクリーンショットを貼り付けます（Ctrl+V）。"
     "画面全体の画像ならアイコンの列を切り取れます。切り取らずに貼るには Ctrl+Shift+V"},
    {&TForm1::Button26,
     "相手編成の画像から5体を認識し、記録した戦績を検索します（F5 または Ctrl+Enter）"},
    {&TForm1::ButtonTekiFile,
     "相手編成のスクリーンショットを画像ファイルから読み込みます（画像へのドロップでも読み込めます"
     "）"},
    {&TForm1::ButtonCutClear, "切り取りをやめて、貼り付けた画像全体を表示します"},
    {&TForm1::Button28,
     "コピーした自分の攻め編成のスクリーンショットを貼り付けます（戦績と一緒に記録されます）"},
    {&TForm1::Button29, "攻め編成の画像を消します"},
    {&TForm1::Button35, "攻め編成の画像を、アイコンの列の幅に合わせて拡大・縮小します"},
    {&TForm1::ButtonMikataFile,
     "攻め編成のスクリーンショットを画像ファイルから読み込みます（画像へのドロップでも読み込めます"
     "）"},
    {&TForm1::Button13, "「相手編成」の欄の編成で、記録した戦績を検索します"},
    {&TForm1::Button12,
     "相手編成・備考・攻め編成の画像を戦績として記録します（同じ相手編成の戦績は上書き）。"
     "ファイルへはウィンドウを閉じるときに保存されます"},
    {&TForm1::Button24, "「相手編成」の欄の編成の戦績を削除します（Ctrl+Z で元に戻せます）"},
    {&TForm1::ButtonDBOpen, "友達などの戦績データベース（Party.dfm）を選び、その戦績を追加します"},
    // The ways in while the character list is empty.
    {&TForm1::StartFriendButton,
     "友達のキャラクターデータベース（Chara."
     "dfm）から、キャラクターと登録済みのアイコンを取り込みます"},
    {&TForm1::StartCsvButton,
     "キャラクターの一覧（chara."
     "csv：1行に1体、見出し行なし）を選び、プログラムの隣にコピーして取り込みます"},
    {&TForm1::StartEmptyButton,
     "キャラクターなしで始めます。アイコンはあとから「このアイコンを登録…」で1体ずつ登録できます"},
    // The management mode's tools.
    {&TForm1::Button21, "キャラクターデータベースがまだ読み込まれていなければ読み込みます"},
    {&TForm1::Button27,
     "battle.csv から戦績データベースを作り直します（今の戦績は置き換えられます）"},
    {&TForm1::Button30, "chara.csv の内容をツリーに表示します"},
    {&TForm1::Button31, "キャラクターデータベース（Chara.dfm）の内容をツリーに表示します"},
    {&TForm1::Button1,
     "chara.csv からキャラクターデータベースを作り直します（同じ名前のキャラクターのアイコンの"
     "パラメーターは引き継ぎます）"},
    {&TForm1::Button32, "戦績を1から番号を振り直して party.dfm に書き出します"},
    {&TForm1::Button33, "作業用の一時ブック（Book_temp）を削除します"},
    {&TForm1::Button20, "この版では何もしません"},
    {&TForm1::Button22,
     "2つ目の欄のアイコンのパラメーターを、ツリーで選んだキャラクターに保存します"},
    {&TForm1::Button23, "コピーしたパラメーターを全キャラクターと比べ、近い2体をログに書きます"},
    {&TForm1::ButtonFriendIcons,
     "友達のキャラクターデータベース（Chara."
     "dfm）から、キャラクターと登録済みのアイコンを取り込みます"},
};

}  // namespace

void SetButtonToolTips(TForm1& form) {
  // Every listed member must already point at its button, so this runs after the controls are
  // created. ConnectHandlers calls it only after CreateControls and CreateFriendControls. The
  // texts are UTF-8 source literals, converted here.
  for (const TTip& tip : kTips) (form.*tip.Button)->setToolTip(QString::fromUtf8(tip.Text));
}

}  // namespace app
