// The window's layout: every control with its name, caption and place, as the
// form was designed. The creation steps then change some of the captions.
#include <QAction>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QSlider>
#include <QStyle>
#include <QTimer>
#include <QTreeWidget>
#include <QWindow>
#include <algorithm>
#include <functional>
#include <memory>
#include <tuple>

#include "app/window/Controls.h"
#include "app/window/ScreenFit.h"
#include "app/window/VeldaUnit1.h"

namespace app {

namespace {

enum class Start { Shown, Management, Never };

// Client area of the window, and where it stands before the settings are read.
constexpr int kClientWidth = 947;
constexpr int kClientHeight = 795;
constexpr int kDesignLeft = 200;
constexpr int kDesignTop = 100;
const QMargins kAssumedFrame(8, 32, 8, 8);
// How often, and how long after the show, the frame of the window is looked for.
constexpr int kFramedAfterMs = 250;
constexpr int kFramedTries = 40;

// The platform's system colour for the active caption gradient, and the text
// that reads on it whatever the desktop's theme (the platform's default window text).
const QColor kGradientActiveCaption(185, 209, 234);
const QColor kWindowText(0, 0, 0);
const QColor kDisabledWindowText(96, 96, 96);

const char* const kHomePage = "https://velda.example/";

const char* const kManagementList[] = {"Memo1",   "Button21", "Button30", "Edit3",    "Button22",
                                       "Edit1",   "Edit2",    "Button23", "Button30", "Button31",
                                       "Button1", "Button32", "Button27", "Button33", "Image5",
                                       "Image2",  "Image3",   "Button20", "Label7"};

template <class T>
T* Place(T* control, const char* name, const QRect& bounds, Start start) {
  control->setObjectName(QString::fromLatin1(name));
  control->setGeometry(bounds);
  if (start != Start::Shown) control->hide();
  return control;
}

QString Text(const char* utf8) { return QString::fromUtf8(utf8); }

// Labels show their text as it is: a name or a formation holding markup is
// data, not formatting.
QLabel* PlainLabel(const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setTextFormat(Qt::PlainText);
  return label;
}

QFont WindowFont() {
  QFont font;
  const QString segoe = QStringLiteral("Segoe UI");
  if (QFontDatabase::families().contains(segoe))
    font.setFamily(segoe);
  else
    font.setFamilies({QStringLiteral("Noto Sans CJK JP"), QStringLiteral("sans-serif")});
  font.setPixelSize(12);  // 9 points at 96 dots per inch
  return font;
}

// Where Tab goes next: the left column, the middle column, the right area,
// then the bottom, each from top to bottom and left to right.
std::tuple<int, int, int> TabPlace(const QWidget* control) {
  const QRect r = control->geometry();
  const int region = r.x() < 236 ? 0 : r.y() >= 430 ? 3 : r.x() < 464 ? 1 : 2;
  return {region, r.y(), r.x()};
}

}  // namespace

void TForm1::SetTabOrderByLayout() {
  std::vector<QWidget*> stops;
  for (QWidget* control : FContent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    if (control->focusPolicy() & Qt::TabFocus) stops.push_back(control);
  std::stable_sort(stops.begin(), stops.end(),
                   [](QWidget* a, QWidget* b) { return TabPlace(a) < TabPlace(b); });
  for (size_t i = 1; i < stops.size(); ++i) setTabOrder(stops[i - 1], stops[i]);
}

void TForm1::FitIntoScreen() {
  FFitted = true;
  QMargins frame;
  if (const QWindow* window = windowHandle()) frame = window->frameMargins();
  // Before the window manager has framed the window its frame is unknown: keep
  // room for a usual title bar and border, and look again once it is framed.
  if (frame.isNull() && QGuiApplication::platformName() == QStringLiteral("xcb")) {
    frame = kAssumedFrame;
    // A busy window manager frames late: look a few times.
    auto check = std::make_shared<std::function<void(int)>>();
    *check = [this, weak = std::weak_ptr(check)](int tries) {
      QTimer::singleShot(kFramedAfterMs, this, [this, again = weak.lock(), tries] {
        if (windowHandle() && !windowHandle()->frameMargins().isNull())
          FitIntoScreen();
        else if (tries > 1 && again)
          (*again)(tries - 1);
      });
    };
    (*check)(kFramedTries);
  }
  // pos() and move() are the frame's top left corner.
  QRect client(pos() + QPoint(frame.left(), frame.top()), size());
  const std::vector<QRect> areas = ScreenAreas();
  if (areas.empty() || areas.front().isEmpty()) return;
  // A layout cut in one direction needs room for the scroll bar in the other.
  const QSize room = PlaceFrame(client.marginsAdded(frame), areas).size();
  const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  if (room.height() < client.height() + frame.top() + frame.bottom() &&
      client.width() >= kClientWidth)
    client.setWidth(kClientWidth + bar);
  if (room.width() < client.width() + frame.left() + frame.right() &&
      client.height() >= kClientHeight)
    client.setHeight(kClientHeight + bar);
  const QRect fitted = PlaceFrame(client.marginsAdded(frame), areas).marginsRemoved(frame);
  if (fitted.size() != size()) resize(fitted.size());
  if (fitted.topLeft() != client.topLeft())
    move(fitted.topLeft() - QPoint(frame.left(), frame.top()));
}

void TForm1::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (FScroll) FScroll->setGeometry(rect());
}

void TForm1::CreateControls() {
  setWindowTitle(QStringLiteral("Velda Project1"));
  setFont(WindowFont());
  QPalette colours = palette();
  colours.setColor(QPalette::Window, kGradientActiveCaption);
  for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
    colours.setColor(group, QPalette::WindowText, kWindowText);
  colours.setColor(QPalette::Disabled, QPalette::WindowText, kDisabledWindowText);
  setPalette(colours);
  setAutoFillBackground(true);
  move(kDesignLeft, kDesignTop);
  resize(kClientWidth, kClientHeight);
  // The controls keep their places on a content widget of the layout's size,
  // which scrolls when the window is smaller than the layout.
  FScroll = new QScrollArea(this);
  FScroll->setObjectName(QStringLiteral("ScrollBox"));
  FScroll->setFrameShape(QFrame::NoFrame);
  FScroll->setFocusPolicy(Qt::NoFocus);  // Tab goes to the controls, which scroll into view
  FScroll->viewport()->setBackgroundRole(QPalette::Window);
  FContent = new QWidget;
  FContent->setObjectName(QStringLiteral("Content"));
  FContent->setFixedSize(kClientWidth, kClientHeight);
  FScroll->setWidget(FContent);
  FScroll->setGeometry(rect());
  QWidget* const content = FContent;

  auto button = [content](const char* name, const char* caption, QRect bounds,
                          Start start = Start::Shown) {
    return Place(new QPushButton(Text(caption), content), name, bounds, start);
  };
  auto label = [content](const char* name, const char* caption, QRect bounds,
                         Start start = Start::Shown, QWidget* parent = nullptr) {
    return Place(PlainLabel(Text(caption), parent ? parent : content), name, bounds, start);
  };
  auto panel = [content](const char* name, const char* caption, QRect bounds) {
    auto* p = Place(PlainLabel(Text(caption), content), name, bounds, Start::Shown);
    p->setFrameStyle(QFrame::Panel | QFrame::Raised);
    p->setAlignment(Qt::AlignCenter);
    return p;
  };
  auto memo = [content](const char* name, const QString& text, QRect bounds, Start start,
                        bool bothScrollBars) {
    auto* m = Place(new TMemo(text, content), name, bounds, start);
    m->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    if (bothScrollBars) {
      m->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
      m->setLineWrapMode(QPlainTextEdit::NoWrap);
    }
    return m;
  };
  auto edit = [content](const char* name, const char* text, QRect bounds, Start start) {
    return Place(new TEdit(Text(text), content), name, bounds, start);
  };
  auto image = [content](const char* name, QRect bounds, Start start = Start::Shown) {
    return Place(new TImageControl(content), name, bounds, start);
  };
  auto trackBar = [content](const char* name, QRect bounds, Start start) {
    auto* t = Place(new QSlider(Qt::Horizontal, content), name, bounds, start);
    t->setRange(0, 200);
    t->setValue(100);
    t->setTickPosition(QSlider::TicksBelow);
    t->setTickInterval(10);
    return t;
  };

  // Left column.
  Button10 = button("Button10", "折りたたみ", {7, 8, 75, 25});
  Button11 = button("Button11", "展開", {88, 8, 75, 25});
  TreeView1 = Place(new QTreeWidget(content), "TreeView1", {7, 39, 225, 442}, Start::Shown);
  TreeView1->setHeaderHidden(true);
  TreeView1->setColumnCount(1);
  TreeView1->setIndentation(19);
  Button14 = button("Button14", "メモの選択部分を編成内容に貼付", {7, 495, 225, 24});
  Button15 = button("Button15", "1に貼付", {7, 521, 73, 22});
  Button16 = button("Button16", "2に貼付", {83, 521, 73, 22});
  Button17 = button("Button17", "3に貼付", {159, 521, 73, 22});
  Button18 = button("Button18", "4に貼付", {7, 545, 73, 22});
  Button19 = button("Button19", "5に貼付", {83, 545, 73, 22});

  // Middle column: the slots, each with its "Clear" button.
  Label5 = label("Label5", "編成内容", {240, 70, 100, 16});
  QLabel** slotPanels[] = {&Panel1, &Panel2, &Panel3, &Panel4, &Panel5};
  QPushButton** clears[] = {&Button3, &Button4, &Button5, &Button6, &Button7};
  const int slotTops[] = {90, 137, 184, 232, 278};
  for (int i = 0; i < 5; ++i) {
    const QByteArray panelName = "Panel" + QByteArray::number(i + 1);
    const QByteArray clearName = "Button" + QByteArray::number(i + 3);
    *slotPanels[i] =
        panel(panelName.constData(), panelName.constData(), {238, slotTops[i], 178, 41});
    *clears[i] = button(clearName.constData(), "Clear", {419, slotTops[i] + 8, 41, 25});
  }
  Button8 = button("Button8", "敵(防衛)", {238, 326, 72, 40});
  Button9 = button("Button9", "味方(攻撃)", {314, 326, 72, 40});
  Button2 = button("Button2", "All Clear", {390, 326, 70, 40});
  // Never shown: the zoom of the opponent screenshot.
  Label3 = label("Label3", "Label3", {240, 8, 40, 16}, Start::Never);
  TrackBar1 = trackBar("TrackBar1", {238, 26, 150, 28}, Start::Never);
  Button34 = button("Button34", "サイズ調整", {390, 26, 70, 25}, Start::Never);
  // Over the never shown zoom, beside the slots it explains.
  LabelNoIconRow = label("LabelNoIconRow", "", {238, 0, 222, 70}, Start::Never);
  LabelNoIconRow->setWordWrap(true);
  QFont small = LabelNoIconRow->font();
  small.setPixelSize(11);  // four lines above "編成内容"
  LabelNoIconRow->setFont(small);
  LabelNoIconRow->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  LabelNoIconRow->setStyleSheet(QStringLiteral("color: #a00000"));

  // Right area.
  Image1 = image("Image1", {467, 11, 439, 98});
  Button25 = button("Button25", "画像貼付", {467, 114, 100, 40});
  Button26 = button("Button26", "解析・検索", {573, 114, 100, 40});
  ButtonTekiFile = button("ButtonTekiFile", "ファイルから…", {679, 114, 100, 25});
  // Shown while the opponent screenshot is a cut of a whole screenshot.
  LabelCut = label("LabelCut", "", {785, 114, 155, 16}, Start::Never);
  ButtonCutClear = button("ButtonCutClear", "切り取り解除", {785, 131, 100, 22}, Start::Never);
  Image4 = image("Image4", {467, 162, 439, 87});
  Button28 = button("Button28", "画像貼付", {467, 243, 100, 40});
  Button29 = button("Button29", "画像Clear", {573, 243, 100, 40});
  Button35 = button("Button35", "サイズ調整", {679, 243, 80, 25});
  TrackBar2 = trackBar("TrackBar2", {765, 243, 140, 28}, Start::Shown);
  Label6 = label("Label6", "Label6", {908, 248, 32, 16});
  ButtonMikataFile = button("ButtonMikataFile", "ファイルから…", {765, 273, 100, 22});
  Label1 = label("Label1", "相手編成", {467, 289, 80, 16});
  Panel6 = panel("Panel6", "", {467, 305, 380, 26});
  Label4 = label("Label4", "Label4", {4, 4, 372, 18}, Start::Shown, Panel6);
  Button13 = button("Button13", "攻め検索", {853, 304, 80, 28});
  Label2 = label("Label2", "備考", {467, 336, 40, 16});
  Memo2 = memo("Memo2", QStringLiteral("Memo2"), {467, 352, 466, 40}, Start::Shown, false);
  Button12 = button("Button12", "DBに追加または更新", {467, 396, 150, 28});
  Button24 = button("Button24", "DBから削除", {623, 396, 120, 28});
  ButtonDBOpen = button("ButtonDBOpen", "別DBファイルから追加", {749, 396, 150, 28});

  // Bottom.
  Memo3 = memo("Memo3", Text("メモ"), {290, 436, 650, 189}, Start::Shown, false);
  Label8 = label("Label8", "アプリHP", {290, 635, 60, 16});
  Edit4 = Place(new TClickLineEdit(QString::fromLatin1(kHomePage), content), "Edit4",
                {356, 631, 400, 22}, Start::Shown);
  Edit4->setReadOnly(true);

  // Management tools: the left column under the paste buttons and the bottom row.
  Button21 = button("Button21", "C_DB作成(設計)", {7, 573, 110, 24}, Start::Management);
  Button27 = button("Button27", "B_DB作成(設計)", {122, 573, 110, 24}, Start::Management);
  Button30 = button("Button30", "chara.csvの読み込み(設計)", {7, 599, 225, 24}, Start::Management);
  Button31 = button("Button31", "chara.dfmの読み込み(設計)", {7, 625, 225, 24}, Start::Management);
  Button1 = button("Button1", "chara.dfmの作成(設計)", {7, 651, 225, 24}, Start::Management);
  Button32 = button("Button32", "party.dfmの作成(設計)", {7, 677, 225, 24}, Start::Management);
  Button33 = button("Button33", "Button33", {7, 703, 110, 24}, Start::Management);
  Button20 = button("Button20", "Webで検索", {122, 703, 110, 24}, Start::Management);
  Button22 = button("Button22", "パラメーター保存(設計)", {7, 729, 225, 24}, Start::Management);
  Button23 = button("Button23", "貼り付けて比較(設計)", {7, 755, 225, 24}, Start::Management);
  Edit1 = edit("Edit1", "Edit1(設計)", {238, 662, 220, 22}, Start::Management);
  Edit2 = edit("Edit2", "Edit2(設計)", {238, 688, 220, 22}, Start::Management);
  Edit3 = edit("Edit3", "Edit3（設計）", {238, 714, 220, 22}, Start::Management);
  Label7 = label("Label7", "Correl", {238, 742, 462, 16}, Start::Management);
  Image2 = image("Image2", {464, 662, 53, 53}, Start::Management);
  Image3 = image("Image3", {523, 662, 85, 60}, Start::Management);
  Image5 = image("Image5", {614, 662, 85, 60}, Start::Management);
  QStringList managementList;
  for (const char* name : kManagementList) managementList << QString::fromLatin1(name);
  Memo1 = memo("Memo1", managementList.join(u'\n'), {706, 662, 234, 126}, Start::Management, true);

  // Non-visual components.
  ActionList1 = new QObject(this);
  ActionList1->setObjectName(QStringLiteral("ActionList1"));
  auto action = [this](const char* name) {
    auto* a = new QAction(QString::fromLatin1(name), ActionList1);
    a->setObjectName(QString::fromLatin1(name));
    return a;
  };
  DmfOpenDialog = action("DmfOpenDialog");
  SearchParty = action("SearchParty");
  Loading = action("Loading");
  FormCreating = action("FormCreating");
  FormShowing = action("FormShowing");
  UpDateDB = action("UpDateDB");
  OpenDialog1.FilterName = QStringLiteral("VeldaDB");
  OpenDialog1.FilterMask = QStringLiteral("party.dfm");
  // A friend's file keeps the name it was saved under ("Party (1).dfm").
  OpenDialog1.MoreTypes = {{QStringLiteral("すべてのデータベース"), QStringLiteral("*.dfm")}};
  SetTabOrderByLayout();
}

}  // namespace app
