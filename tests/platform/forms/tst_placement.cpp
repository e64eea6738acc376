// What each kind of window asks of the desktop, and where a placed window lands. Offscreen,
// Qt gives every framed top-level window a frame of 2 pixels on each side, known before the
// window is shown, on a screen of 800 x 800.
#include "forms/form.h"
#include "forms/windowkind.h"
#include <QPointer>
#include <QScreen>
#include <QtTest>

using namespace Qt::StringLiterals;

using forms::BorderStyle;

// Checks the Qt flags and window manager hints computed from a WindowKind, and where a form lands
// on the offscreen screen for each way of asking for a position.
class TstPlacement : public QObject {
    Q_OBJECT
private slots:
    void windowHints_data();
    void windowHints();

    void landsInPlace_data();
    void landsInPlace();
    void placeAskedWhileShownCountsTheFrame();
    void settledWindowStaysWhereItIsMoved();
    void immovableWindowGoesBackWhenMoved();
};

void TstPlacement::windowHints_data()
{
    QTest::addColumn<int>("border");
    QTest::addColumn<bool>("minButton");
    QTest::addColumn<bool>("maxButton");
    QTest::addColumn<bool>("taskbar");
    QTest::addColumn<bool>("movable");
    QTest::addColumn<int>("flags");
    QTest::addColumn<bool>("limitsFunctions");
    QTest::addColumn<uint>("motifFunctions");
    QTest::addColumn<QStringList>("allowedActions");

    // Framed kinds get a custom title with the system menu and close button, and borderless kinds
    // get FramelessWindowHint instead. Kinds kept off the taskbar become Qt::Tool, FixedDialog
    // becomes Qt::Dialog, and the rest are Qt::Window. FixedToolWindow and FixedDialog drop the
    // minimize and maximize boxes they ask for. The move action appears only for movable kinds and
    // the resize action only for Sizable. motifFunctions and allowedActions are compared only
    // where limitsFunctions is true.
    const int customTitle = Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    const int closeBox = Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    QTest::newRow("launcher: borderless, no taskbar button")
        << int(BorderStyle::None) << false << false << false << true
        << int(Qt::Tool | Qt::FramelessWindowHint) << false << 0u << QStringList{};
    QTest::newRow("closing screen's kind with a taskbar button")
        << int(BorderStyle::None) << false << false << true << true
        << int(Qt::Window | Qt::FramelessWindowHint) << false << 0u << QStringList{};
    QTest::newRow("System Control: fixed tool window")
        << int(BorderStyle::FixedToolWindow) << true << true << false << true
        << int(int(Qt::Tool) | customTitle | closeBox) << true << 0x24u
        << QStringList{u"_NET_WM_ACTION_MOVE"_s, u"_NET_WM_ACTION_CLOSE"_s};
    // Clearing movable removes the move action, which is the only difference from the System
    // Control row's allowed actions, and it changes the motif value.
    QTest::newRow("DVD video window: tool window that cannot be moved")
        << int(BorderStyle::FixedToolWindow) << false << false << false << false
        << int(int(Qt::Tool) | customTitle | closeBox) << true << 0x20u << QStringList{u"_NET_WM_ACTION_CLOSE"_s};
    QTest::newRow("DVD panel: sizable, minimize box, cannot be moved")
        << int(BorderStyle::Sizable) << true << false << true << false
        << int(int(Qt::Window) | customTitle | closeBox | Qt::WindowMinimizeButtonHint) << true << 0x2au
        << QStringList{u"_NET_WM_ACTION_RESIZE"_s, u"_NET_WM_ACTION_MINIMIZE"_s, u"_NET_WM_ACTION_CLOSE"_s};
    QTest::newRow("editor: sizable with both boxes")
        << int(BorderStyle::Sizable) << true << true << true << true
        << int(int(Qt::Window) | customTitle | closeBox | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)
        << true << 0x3eu
        << QStringList{u"_NET_WM_ACTION_MOVE"_s, u"_NET_WM_ACTION_RESIZE"_s, u"_NET_WM_ACTION_MINIMIZE"_s,
                       u"_NET_WM_ACTION_MAXIMIZE_HORZ"_s, u"_NET_WM_ACTION_MAXIMIZE_VERT"_s, u"_NET_WM_ACTION_CLOSE"_s};
    QTest::newRow("game: fixed single border, no boxes")
        << int(BorderStyle::FixedSingle) << false << false << true << true
        << int(int(Qt::Window) | customTitle | closeBox) << true << 0x24u
        << QStringList{u"_NET_WM_ACTION_MOVE"_s, u"_NET_WM_ACTION_CLOSE"_s};
    QTest::newRow("fixed dialog never has minimize or maximize")
        << int(BorderStyle::FixedDialog) << true << true << true << true
        << int(int(Qt::Dialog) | customTitle | closeBox) << true << 0x24u
        << QStringList{u"_NET_WM_ACTION_MOVE"_s, u"_NET_WM_ACTION_CLOSE"_s};
    QTest::newRow("sizable window off the taskbar is a tool window")
        << int(BorderStyle::Sizable) << false << false << false << true
        << int(int(Qt::Tool) | customTitle | closeBox) << true << 0x26u
        << QStringList{u"_NET_WM_ACTION_MOVE"_s, u"_NET_WM_ACTION_RESIZE"_s, u"_NET_WM_ACTION_CLOSE"_s};
}

// Builds the WindowKind field by field from the row. QTEST compares each value with the column
// named by its second argument.
void TstPlacement::windowHints()
{
    QFETCH(int, border);
    QFETCH(bool, minButton);
    QFETCH(bool, maxButton);
    QFETCH(bool, taskbar);
    QFETCH(bool, movable);
    forms::WindowKind kind;
    kind.border = BorderStyle(border);
    kind.minButton = minButton;
    kind.maxButton = maxButton;
    kind.taskbar = taskbar;
    kind.movable = movable;
    const forms::WindowHints hints = forms::windowHints(kind);
    QTEST(int(hints.flags), "flags");
    QTEST(hints.limitsFunctions, "limitsFunctions");
    if (hints.limitsFunctions) {
        QTEST(uint(hints.motifFunctions), "motifFunctions");
        QTEST(hints.allowedActions, "allowedActions");
    }
}

namespace {
// A window of the game's kind: 396 x 320 client pixels, fixed border.
class PlacedForm : public forms::Form {
public:
    // 5940 x 4800 twips at 15 twips a pixel gives 396 x 320. The Sizable border is used by the
    // outer-rectangle row and by the test that places a form while it is shown.
    explicit PlacedForm(BorderStyle border = BorderStyle::FixedSingle)
    {
        setBorderStyle(border);
        setClientSizeTwips(5940, 4800);
    }
};

// Selects which of four placement calls landsInPlace makes for a row.
enum Request { Centred, FramePosition, OuterRect, ClientPosition };
} // namespace

void TstPlacement::landsInPlace_data()
{
    QTest::addColumn<int>("request");
    QTest::addColumn<QRect>("asked");      // twips: a corner, or the outer rectangle
    QTest::addColumn<QRect>("client");     // pixels, where the client area lands
    QTest::addColumn<QRect>("outerTwips"); // what the window reports as its left, top, width, height

    // 396 x 320 inside a 2-pixel frame is 400 x 324: centred on 800 x 800 from (200, 238).
    QTest::newRow("centred with its frame") << int(Centred) << QRect()
                                            << QRect(202, 240, 396, 320) << QRect(3000, 3570, 6000, 4860);
    // 1500, 750 twips is 100, 50 pixels for the frame's corner, so the client area starts 2 pixels
    // in, at 102, 52. The reported outer rectangle gives back the twips that were asked for, with
    // 400 x 324 pixels reported as 6000 x 4860.
    QTest::newRow("frame's corner at a point (the DVD panel's way)")
        << int(FramePosition) << QRect(1500, 750, 0, 0) << QRect(102, 52, 396, 320) << QRect(1500, 750, 6000, 4860);
    // 1000 twips is about 66.7 pixels and rounds to 67, so the frame starts at 67 and the client
    // at 69. 6500 twips rounds to an outer size of 433 pixels, and removing 4 pixels of frame
    // leaves 429. Converted back, 67 and 433 pixels give 1005 and 6495 twips.
    QTest::newRow("outer rectangle, frame included (the editor's)")
        << int(OuterRect) << QRect(1000, 1000, 6500, 6500) << QRect(69, 69, 429, 429)
        << QRect(1005, 1005, 6495, 6495);   // 67 pixels are 1005 twips
    // Here the asked point is the client's corner, 23, 42 pixels. The frame therefore starts at
    // 21, 40, reported as 315, 600 twips.
    QTest::newRow("client area's corner (the Mp3 player's)")
        << int(ClientPosition) << QRect(345, 630, 0, 0) << QRect(23, 42, 396, 320) << QRect(315, 600, 6000, 4860);
}

void TstPlacement::landsInPlace()
{
    QFETCH(int, request);
    QFETCH(QRect, asked);
    // The expected pixels assume the 800 x 800 offscreen screen, so a different screen fails at
    // this check rather than at the geometry.
    QCOMPARE(QGuiApplication::primaryScreen()->geometry(), QRect(0, 0, 800, 800));
    // Only the outer-rectangle row uses a Sizable border. The QPointer lets the test wait until
    // unload has destroyed the form before the next row creates another.
    auto *form = new PlacedForm(request == OuterRect ? BorderStyle::Sizable : BorderStyle::FixedSingle);
    QPointer<forms::Form> alive(form);
    switch (Request(request)) {
    case Centred: form->setStartUpPosition(forms::StartUpPosition::CenterScreen); break;
    case FramePosition: form->moveTwips(asked.left(), asked.top()); break;
    case OuterRect: form->setOuterGeometryTwips(asked.left(), asked.top(), asked.width(), asked.height()); break;
    case ClientPosition: form->setStartUpPosition(forms::StartUpPosition::Manual, asked.topLeft()); break;
    }
    form->showModeless();
    QVERIFY(QTest::qWaitForWindowExposed(form));
    QTEST(form->geometry(), "client");
    QFETCH(QRect, outerTwips);
    // leftTwips and the related getters report the rectangle including the frame, converted at 15
    // twips a pixel. geometry() instead reports the client area.
    QCOMPARE(QRect(form->leftTwips(), form->topTwips(), form->widthTwips(), form->heightTwips()), outerTwips);
    form->unload();
    QTRY_VERIFY(alive.isNull());
}

// A form already on screen is placed around the frame it has. 1500, 1200, 7500, 5250 twips are
// 100, 80, 500, 350 pixels outside, so the client is at 102, 82 and 4 pixels smaller each way.
// Moving to 0, 0 then puts the client at 2, 2 and keeps its size.
void TstPlacement::placeAskedWhileShownCountsTheFrame()
{
    auto *form = new PlacedForm(BorderStyle::Sizable);
    form->showModeless();
    QVERIFY(QTest::qWaitForWindowExposed(form));
    form->setOuterGeometryTwips(1500, 1200, 7500, 5250);
    QCOMPARE(form->geometry(), QRect(102, 82, 496, 346));
    form->moveTwips(0, 0);
    QCOMPARE(form->geometry(), QRect(2, 2, 496, 346));
    form->unload();
}

void TstPlacement::settledWindowStaysWhereItIsMoved()
{
    // Nothing of the first placement is left pending: a later move stands.
    auto *form = new PlacedForm;
    form->setStartUpPosition(forms::StartUpPosition::CenterScreen);
    form->showModeless();
    QVERIFY(QTest::qWaitForWindowExposed(form));
    // move on a top-level widget positions its frame, so the client lands 2 pixels further in, at
    // 12, 22. The 50 ms wait gives any placement still pending from the centring a chance to
    // override the move.
    form->move(10, 20);
    QTest::qWait(50);
    QCOMPARE(form->geometry().topLeft(), QPoint(12, 22));
    form->unload();
}

void TstPlacement::immovableWindowGoesBackWhenMoved()
{
    auto *form = new PlacedForm;
    // Movability is turned off before the first show. The placement at 1500, 750 twips puts the
    // client at 102, 52, as in the frame-position row of landsInPlace.
    form->setMovable(false);
    form->moveTwips(1500, 750);
    form->showModeless();
    QVERIFY(QTest::qWaitForWindowExposed(form));
    QCOMPARE(form->geometry().topLeft(), QPoint(102, 52));
    form->move(300, 300);
    // QTRY_COMPARE polls because the form returns to its place only after the move has arrived.
    QTRY_COMPARE(form->geometry().topLeft(), QPoint(102, 52));
    form->unload();
}

QTEST_MAIN(TstPlacement)
#include "tst_placement.moc"
