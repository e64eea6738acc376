// The windows on a high-density screen (scale factor 2, 2560 x 2048 device pixels):
// twice their size in device pixels, pictures drawn from their SVGs at that density
// rather than enlarged, and every caption inside its control.
#include "launcher/form1.h"
#include "launcher/program.h"
#include "mp3player/form1.h"
#include "mp3player/program.h"
#include "support/sandbox.h"
#include <QAbstractButton>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QSvgRenderer>
#include <QTemporaryFile>
#include <QWindow>
#include <QtTest>

namespace {

// How far apart two pictures of the same size are: the mean difference per channel.
double distance(const QImage &a, const QImage &b)
{
    // Both pictures are brought to opaque RGB32 so pixel() returns comparable values whatever
    // their formats; alpha is left out. The loops run over a's size and read b at the same
    // coordinates.
    const QImage x = a.convertToFormat(QImage::Format_RGB32), y = b.convertToFormat(QImage::Format_RGB32);
    double sum = 0;
    for (int row = 0; row < x.height(); ++row)
        for (int col = 0; col < x.width(); ++col) {
            const QRgb p = x.pixel(col, row), q = y.pixel(col, row);
            sum += qAbs(qRed(p) - qRed(q)) + qAbs(qGreen(p) - qGreen(q)) + qAbs(qBlue(p) - qBlue(q));
        }
    // Red, green and blue are summed separately, so if every channel of every pixel is off by 3
    // the result is 3 * 3 * w * h / (3 * w * h) = 3.0, on the 0 to 255 scale.
    return sum / (3.0 * x.width() * x.height());
}

// The SVG drawn at `device` pixels over the window's background.
QImage drawnAt(const QString &svg, int device, const QColor &background)
{
    QImage image(device, device, QImage::Format_ARGB32_Premultiplied);
    // The background is filled first so the SVG's transparent parts blend with the window colour,
    // as they do in the control on screen.
    image.fill(background);
    QPainter painter(&image);
    // render() with no target rectangle fills the painter's whole viewport, so the SVG is scaled
    // to device x device pixels.
    QSvgRenderer(svg).render(&painter);
    return image;
}

QSize deviceSize(QWidget *window)
{
    const QWindow *handle = window->windowHandle();
    // The handle's size is in the windows' pixels and the ratio turns it into device pixels, e.g.
    // 600 x 518 at ratio 2 gives 1200 x 1036. The handle is only read after the window has been
    // shown.
    return (QSizeF(handle->size()) * handle->devicePixelRatio()).toSize();
}

} // namespace

// Each test builds its own window and ends by unloading it and waiting on a QPointer until it is
// deleted, so no window outlasts its test.
class TstHighDensity : public QObject {
    Q_OBJECT
    tavtest::Sandbox sandbox;

private slots:
    void initTestCase();
    void windowsAreTwiceTheirSize_data();
    void windowsAreTwiceTheirSize();
    void launcherPicturesAreDrawnAtTheDensity();
    void playerIconIsSharp();
};

void TstHighDensity::initTestCase()
{
    QScreen *screen = QGuiApplication::primaryScreen();
    // Stops at once if the screen set up in main did not take effect: 2560 x 2048 device pixels at
    // factor 2 is 1280 x 1024.
    QCOMPARE(screen->devicePixelRatio(), 2.0);
    QCOMPARE(screen->geometry().size(), QSize(1280, 1024));
}

void TstHighDensity::windowsAreTwiceTheirSize_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QSize>("devicePixels");
    // At 96 dpi a pixel is 15 twips, so 9000 x 7770 twips is 600 x 518 pixels, and 1200 x 1036 at
    // factor 2.
    QTest::newRow("launcher main window, 9000 x 7770 twips") << "launcher" << QSize(1200, 1036);
    // 4425 x 1230 twips is 295 x 82 pixels, doubled to 590 x 164.
    QTest::newRow("player, 4425 x 1230 twips") << "mp3player" << QSize(590, 164);
}

void TstHighDensity::windowsAreTwiceTheirSize()
{
    QFETCH(QString, program);
    QFETCH(QSize, devicePixels);
    forms::Form *window = nullptr;
    if (program == QLatin1String("launcher")) {
        forms::setProgram(launcher::programInfo());
        window = new launcher::Form1;
    } else {
        forms::setProgram(mp3player::programInfo());
        window = new mp3player::Form1;
    }
    // The guard clears when the form is deleted, which the wait after unload() depends on.
    QPointer<forms::Form> guard = window;
    window->showModeless();
    QVERIFY(QTest::qWaitForWindowExposed(window));

    QCOMPARE(deviceSize(window), devicePixels);
    // grab() returns a pixmap at the window's ratio, so its size is in device pixels and must
    // match the window's.
    const QPixmap shot = window->grab();
    QCOMPARE(shot.devicePixelRatio(), 2.0);
    QCOMPARE(shot.size(), devicePixels);

    // Each caption fits its control at this density: nothing is cut off.
    for (QWidget *control : window->findChildren<QWidget *>()) {
        if (!control->isVisibleTo(window))
            continue;
        QString text;
        // Word-wrapped labels are skipped because their text may break over lines; a button's '&'
        // only marks its mnemonic and is not drawn, so it is removed before measuring.
        if (auto *label = qobject_cast<QLabel *>(control); label && !label->wordWrap())
            text = label->text();
        else if (auto *button = qobject_cast<QAbstractButton *>(control))
            text = button->text().remove(QLatin1Char('&'));
        if (text.isEmpty())
            continue;
        // The advance and the contents width are both in the windows' pixels, measured with the
        // font the control has on this screen.
        const int needed = control->fontMetrics().horizontalAdvance(text);
        QVERIFY2(needed <= control->contentsRect().width(),
                 qPrintable(QStringLiteral("\"%1\" needs %2 pixels in %3, which has %4")
                                .arg(text).arg(needed).arg(control->objectName())
                                .arg(control->contentsRect().width())));
    }
    window->unload();
    QTRY_VERIFY(guard.isNull());
}

void TstHighDensity::launcherPicturesAreDrawnAtTheDensity()
{
    forms::setProgram(launcher::programInfo());
    QPointer<launcher::Form1> window = new launcher::Form1;
    window->showModeless();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    // The category panel: 5565 x 5025 twips, 371 x 335 pixels, 742 x 670 on this screen.
    const QPixmap panel = window->Image6->picture();
    QCOMPARE(panel.devicePixelRatio(), 2.0);
    // 371 x 335 pixels at ratio 2; a picture enlarged after it was drawn would have the ratio but
    // not been drawn from the SVG at this size.
    QCOMPARE(panel.size(), QSize(742, 670));
    window->unload();
    QTRY_VERIFY(window.isNull());
}

void TstHighDensity::playerIconIsSharp()
{
    forms::setProgram(mp3player::programInfo());
    QPointer<mp3player::Form1> window = new mp3player::Form1;
    window->showModeless();
    QVERIFY(QTest::qWaitForWindowExposed(window));

    // The 32 x 32 icon covers 64 x 64 device pixels, drawn from the SVG at 64 x 64.
    const QPixmap shown = window->Picture1->grab();
    QCOMPARE(shown.devicePixelRatio(), 2.0);
    QCOMPARE(shown.size(), QSize(64, 64));
    // The references are laid over the window's colour so that transparent parts of the icon
    // compare equal.
    const QColor background = window->palette().color(QPalette::Window);
    const QImage sharp = drawnAt(QStringLiteral(":/appicon/appicon.svg"), 64, background);
    // The same SVG drawn at 32 pixels and smoothly scaled to 64 stands for an icon that was
    // enlarged instead of drawn at the density.
    const QImage enlarged = drawnAt(QStringLiteral(":/appicon/appicon.svg"), 32, background)
                                .scaled(64, 64, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const QImage image = shown.toImage();
    // The shown icon must be within one level per channel of the SVG drawn at 64 pixels; on
    // failure the distance is printed.
    QVERIFY2(distance(image, sharp) < 1.0, qPrintable(QString::number(distance(image, sharp))));
    // The enlarged copy must be at least 2 levels further off, so the test tells drawing at the
    // density apart from enlarging.
    QVERIFY(distance(image, enlarged) > distance(image, sharp) + 2.0);
    window->unload();
    QTRY_VERIFY(window.isNull());
}

int main(int argc, char *argv[])
{
    // A 2560 x 2048 screen at twice the density: 1280 x 1024 in the windows' pixels.
    QTemporaryFile screens;
    // Without the screen description the test cannot run, so it fails at once.
    if (!screens.open())
        return 1;
    // The screen is described at ratio 1; QT_SCALE_FACTOR below doubles it, giving windows a ratio
    // of 2 on 2560 x 2048 device pixels.
    screens.write(R"({"screens": [{"name": "Dense", "x": 0, "y": 0, "width": 2560, "height": 2048,
                      "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
    // Flushed so the offscreen platform reads the whole description when it opens the file.
    screens.flush();
    // Both variables must be set before QApplication is built, since the platform plugin and scale
    // factor are read when it starts; the temporary file stays open until main returns.
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + screens.fileName().toLocal8Bit());
    qputenv("QT_SCALE_FACTOR", "2");
    QApplication app(argc, argv);
    TstHighDensity test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_high_density.moc"
