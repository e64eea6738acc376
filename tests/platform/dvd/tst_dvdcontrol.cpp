// The DVD control on a disc authored for the tests, and with no disc at all.
#include "dvd/disc.h"
#include "dvd/dvdcontrol.h"
#include "dvd/videosurface.h"
#include "mci/mediaengine.h"
#include "settings/settings.h"
#include "support/locale.h"
#include "support/sandbox.h"
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QtTest>
#include <clocale>
#include <memory>

using dvd::DvdControl;
using dvd::InvokeKind;
namespace Member = dvd::Member;

Q_DECLARE_METATYPE(dvd::DiscState)
Q_DECLARE_METATYPE(dvd::InvokeKind)

class TestDvdControl : public QObject {
    Q_OBJECT
    tavtest::Sandbox sandbox;

    // Stores the source in the setting that the disc code reads, so every control or
    // dvd::discSource() call made afterwards uses it; settingsNameTheDisc shows that it is trimmed
    // and that an empty value falls back to the default drive.
    void useSource(const QString &source)
    {
        settings::saveSetting(QStringLiteral("DVD Player"), QStringLiteral("Drive"), QStringLiteral("Device"), source);
    }
    // TEST_DVD is a macro naming the folder of the authored test disc, which holds
    // VIDEO_TS/VIDEO_TS.IFO as initTestCase checks.
    QString disc() const { return QStringLiteral(TEST_DVD); }
    // A control on the test disc, opened and ready.
    std::unique_ptr<DvdControl> openControl()
    {
        useSource(disc());
        // A hidden control is never painted, and it is the first paint that has the
        // program load the media engine.
        media::startLoading();
        // A new control starts opening the named source at once, so it must be constructed after
        // useSource.
        auto control = std::make_unique<DvdControl>();
        // Returns nullptr, rather than failing here, when the control is not opening right away or
        // has not loaded within 10 seconds; every caller checks the pointer with QVERIFY, so the
        // failure is reported in the test that used it.
        if (control->state() != DvdControl::State::Opening)
            return nullptr;
        if (!QTest::qWaitFor([&] { return control->state() == DvdControl::State::Loaded; }, 10000))
            return nullptr;
        return control;
    }
    // Reads CurrentChapter as an int; QVariant::toInt gives 0 for a value that is not a number.
    static int chapter(DvdControl &control) { return control.get(Member::CurrentChapter).value.toInt(); }

private slots:
    // Runs once before all tests: it checks that no locale problem is reported, makes controls
    // built from now on get no outputs so they draw nothing, and checks that the test disc exists.
    void initTestCase()
    {
        QVERIFY2(tavtest::localeProblem().isEmpty(), qPrintable(tavtest::localeProblem()));
        DvdControl::setDefaultOutputs(DvdControl::Outputs::None);
        QVERIFY2(QFile::exists(disc() + QStringLiteral("/VIDEO_TS/VIDEO_TS.IFO")), "the test disc was not authored");
    }
    // QtTest calls this after every test function, so a hook installed by one test never answers
    // requests in the next.
    void cleanup() { DvdControl::setRequestHook({}); }

    // Before the media engine has loaded, the disc counts as being opened: the status
    // reads answer at once, and Play waits for the engine and plays.
    void requestsWaitForTheEngine()
    {
        // QtTest runs private slots in declaration order, so this test comes first and sees the
        // engine still unloaded; any later test that opens a control would load it.
        QVERIFY2(!media::isLoaded(), "runs first, before anything has loaded the engine");
        useSource(disc());
        DvdControl control;
        QCOMPARE(control.state(), DvdControl::State::Opening);
        QCOMPARE(control.get(Member::CurrentChapter).value, QVariant(1));
        QCOMPARE(control.get(Member::CurrentTime).value, QVariant(QStringLiteral("00:00:00")));
        QVERIFY(!media::isLoaded());
        // Play has to load the engine before it returns, as the check on the next line shows, and
        // then start playback once the disc is open.
        QVERIFY(control.call(Member::Play));
        QVERIFY(media::isLoaded());
        QTRY_VERIFY_WITH_TIMEOUT(control.position() > 0.2, 10000);
        QCOMPARE(control.state(), DvdControl::State::Loaded);
    }

    // Each row names a source and the DiscState that probeDisc must report for it, from an empty
    // name through broken discs to the real test disc and its VIDEO_TS folder.
    void probe_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<dvd::DiscState>("expected");
        const QString root = sandbox.path();
        QDir().mkpath(root + QStringLiteral("/empty"));
        // An IFO file of 4096 'x' bytes: the VIDEO_TS layout is present but its contents cannot be
        // read as a disc.
        sandbox.writeFile(QStringLiteral("bogus/VIDEO_TS/VIDEO_TS.IFO"), QByteArray(4096, 'x'));
        // 64 KiB of zero bytes with an .iso name, to check that an image is judged by its contents
        // and not by its extension.
        sandbox.writeFile(QStringLiteral("bogus.iso"), QByteArray(64 * 1024, '\0'));
        QTest::newRow("nothing named, no drive") << QString() << dvd::DiscState::NoSource;
        QTest::newRow("missing") << root + QStringLiteral("/not-there") << dvd::DiscState::Missing;
        QTest::newRow("folder without VIDEO_TS") << root + QStringLiteral("/empty") << dvd::DiscState::Unreadable;
        QTest::newRow("VIDEO_TS with a broken IFO") << root + QStringLiteral("/bogus") << dvd::DiscState::Unreadable;
        QTest::newRow("image that is no DVD") << root + QStringLiteral("/bogus.iso") << dvd::DiscState::Unreadable;
        QTest::newRow("device that is no drive") << QStringLiteral("/dev/null") << dvd::DiscState::Unreadable;
        QTest::newRow("test disc") << disc() << dvd::DiscState::Ready;
        QTest::newRow("its VIDEO_TS folder") << disc() + QStringLiteral("/VIDEO_TS") << dvd::DiscState::Ready;
    }
    void probe()
    {
        QFETCH(QString, source);
        QFETCH(dvd::DiscState, expected);
        QCOMPARE(dvd::probeDisc(source), expected);
    }

    // Each row lists names created as empty files in a temporary folder that stands in for a
    // device directory, together with the name defaultDrive must pick, or empty for none.
    void defaultDrive_data()
    {
        QTest::addColumn<QStringList>("devices");
        QTest::addColumn<QString>("expected");
        QTest::newRow("none") << QStringList{QStringLiteral("null")} << QString();
        QTest::newRow("first sr") << QStringList{QStringLiteral("sr1"), QStringLiteral("sr0")} << QStringLiteral("sr0");
        // sr10 and sr2 are compared by number, so sr2 wins even though "sr10" sorts first as text.
        QTest::newRow("numbered, not sorted as text") << QStringList{QStringLiteral("sr10"), QStringLiteral("sr2")}
                                                      << QStringLiteral("sr2");
        QTest::newRow("dvd before sr") << QStringList{QStringLiteral("sr0"), QStringLiteral("dvd")} << QStringLiteral("dvd");
        // "srx" and a bare "sr" have no drive number, so neither is taken.
        QTest::newRow("not a drive name") << QStringList{QStringLiteral("srx"), QStringLiteral("sr")} << QString();
    }
    void defaultDrive()
    {
        QFETCH(QStringList, devices);
        QFETCH(QString, expected);
        QTemporaryDir dev;
        for (const QString &name : devices)
            QFile(dev.path() + QLatin1Char('/') + name).open(QIODevice::WriteOnly);
        // An empty expected name means defaultDrive must return a null string; otherwise it must
        // return the full path inside the temporary folder.
        QCOMPARE(dvd::defaultDrive(dev.path()), expected.isEmpty() ? QString() : dev.path() + QLatin1Char('/') + expected);
    }

    void settingsNameTheDisc()
    {
        // Leading and trailing spaces are stripped from the stored path before it is used.
        useSource(QStringLiteral("  /media/films/movie.iso "));
        QCOMPARE(dvd::discSource(), QStringLiteral("/media/films/movie.iso"));
        useSource(QString());
        QCOMPARE(dvd::discSource(), dvd::defaultDrive());
    }

    // Every request fails, quickly and without harm, when there is no disc to play.
    void requestsFailWithoutDisc_data()
    {
        QTest::addColumn<QString>("source");
        sandbox.writeFile(QStringLiteral("bogus2/VIDEO_TS/VIDEO_TS.IFO"), QByteArray(4096, 'x'));
        QTest::newRow("missing") << sandbox.path() + QStringLiteral("/not-there");
        QTest::newRow("no DVD on it") << sandbox.path() + QStringLiteral("/bogus2");
    }
    // A control whose source cannot be opened stays Idle, and every method, read and write must
    // fail with a non-empty error message and without moving it out of Idle.
    void requestsFailWithoutDisc()
    {
        QFETCH(QString, source);
        useSource(source);
        DvdControl control;
        QCOMPARE(control.state(), DvdControl::State::Idle);
        for (int member : {Member::Play, Member::Pause, Member::Stop, Member::PlayNextChapter, Member::PlayPrevChapter}) {
            const dvd::Reply reply = control.call(member);
            // The member number is the failure message, so a failing run shows which request
            // succeeded.
            QVERIFY2(!reply, qPrintable(QString::number(member)));
            QVERIFY(!reply.error.isEmpty());
        }
        QVERIFY(!control.get(Member::CurrentChapter));
        QVERIFY(!control.get(Member::CurrentTime));
        QVERIFY(!control.put(Member::Mute, true));
        QCOMPARE(control.state(), DvdControl::State::Idle);
    }

    // Each row is a request the control must reject: an unknown member id, a member used with the
    // wrong InvokeKind, a method given an argument, a write to a read-only property, and Mute
    // written a value that is not a boolean.
    void misuseFails_data()
    {
        QTest::addColumn<int>("member");
        QTest::addColumn<dvd::InvokeKind>("kind");
        QTest::addColumn<QVariantList>("args");
        QTest::newRow("unknown member") << 99 << InvokeKind::Method << QVariantList();
        QTest::newRow("play read as a value") << int(Member::Play) << InvokeKind::PropertyGet << QVariantList();
        QTest::newRow("play with an argument") << int(Member::Play) << InvokeKind::Method << QVariantList{1};
        QTest::newRow("chapter written") << int(Member::CurrentChapter) << InvokeKind::PropertyPut << QVariantList{3};
        QTest::newRow("mute called") << int(Member::Mute) << InvokeKind::Method << QVariantList();
        QTest::newRow("mute written a word") << int(Member::Mute) << InvokeKind::PropertyPut << QVariantList{QStringLiteral("maybe")};
        QTest::newRow("mute written a list") << int(Member::Mute) << InvokeKind::PropertyPut << QVariantList{QVariant(QVariantList{true})};
        QTest::newRow("mute written nothing") << int(Member::Mute) << InvokeKind::PropertyPut << QVariantList{QVariant()};
    }
    void misuseFails()
    {
        QFETCH(int, member);
        QFETCH(dvd::InvokeKind, kind);
        QFETCH(QVariantList, args);
        auto control = openControl();
        QVERIFY(control);
        // After a rejected request the control must still be Loaded and not muted, so no misuse
        // changes its state halfway.
        QVERIFY(!control->invoke(member, kind, args));
        QCOMPARE(control->state(), DvdControl::State::Loaded);
        QVERIFY(!control->isMuted());
    }

    void opensPausedAtTheStart()
    {
        auto control = openControl();
        QVERIFY(control);
        QVERIFY(control->isPaused());
        // The authored test disc has three chapters, which the chapter-stepping tests below rely
        // on.
        QCOMPARE(control->chapterCount(), 3);
        QCOMPARE(control->get(Member::CurrentChapter).value, QVariant(1));
        QCOMPARE(control->get(Member::CurrentTime).value, QVariant(QStringLiteral("00:00:00")));
    }

    void playsThroughTheChapters()
    {
        auto control = openControl();
        QVERIFY(control);
        QVERIFY(control->call(Member::Play));
        QVERIFY(!control->isPaused());
        QTRY_VERIFY_WITH_TIMEOUT(control->position() > 0.2, 10000);

        QVERIFY(control->call(Member::PlayNextChapter));
        QTRY_COMPARE_WITH_TIMEOUT(chapter(*control), 2, 10000);
        QVERIFY(control->call(Member::PlayNextChapter));
        QTRY_COMPARE_WITH_TIMEOUT(chapter(*control), 3, 10000);
        // At the last chapter "next" stays there: the disc is not ended.
        QVERIFY(control->call(Member::PlayNextChapter));
        // Checked at once rather than with QTRY, since a next-chapter request on the last chapter
        // leaves the chapter unchanged.
        QCOMPARE(chapter(*control), 3);
        QVERIFY(control->call(Member::Pause));
        QVERIFY(control->isPaused());
        // Stepping back works while paused as well as while playing.
        QVERIFY(control->call(Member::PlayPrevChapter));
        QTRY_COMPARE_WITH_TIMEOUT(chapter(*control), 2, 10000);
        QCOMPARE(control->state(), DvdControl::State::Loaded);
        QVERIFY(control->call(Member::PlayPrevChapter));
        QTRY_COMPARE_WITH_TIMEOUT(chapter(*control), 1, 10000);
        QVERIFY(control->call(Member::PlayPrevChapter));
        QCOMPARE(chapter(*control), 1);
        QCOMPARE(control->state(), DvdControl::State::Loaded);
        // CurrentTime is always text of the form hh:mm:ss, two digits in each field.
        QVERIFY(QRegularExpression(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d$"))
                    .match(control->get(Member::CurrentTime).value.toString()).hasMatch());
    }

    void stopGoesBackToTheStart()
    {
        auto control = openControl();
        QVERIFY(control);
        QVERIFY(control->call(Member::Play));
        QVERIFY(control->call(Member::PlayNextChapter));
        QTRY_COMPARE_WITH_TIMEOUT(chapter(*control), 2, 10000);
        // Stop opens the disc again, so the state leaves Loaded and comes back to it later, paused
        // at chapter 1 near position 0.
        QVERIFY(control->call(Member::Stop));
        // While the disc opens again it reports its start.
        QCOMPARE(control->get(Member::CurrentChapter).value, QVariant(1));
        QTRY_COMPARE_WITH_TIMEOUT(control->state(), DvdControl::State::Loaded, 10000);
        QVERIFY(control->isPaused());
        QCOMPARE(chapter(*control), 1);
        QVERIFY(control->position() < 1.0);
        QVERIFY(control->call(Member::Play));
        QTRY_VERIFY_WITH_TIMEOUT(control->position() > 0.2, 10000);
    }

    // Chapter steps requested while the disc is still opening are kept and applied once it has
    // loaded, so two "next" requests end on chapter 3.
    void chapterStepsWhileOpeningAreKept()
    {
        useSource(disc());
        DvdControl control;
        QCOMPARE(control.state(), DvdControl::State::Opening);
        QVERIFY(control.call(Member::PlayNextChapter));
        QVERIFY(control.call(Member::PlayNextChapter));
        QTRY_COMPARE_WITH_TIMEOUT(control.state(), DvdControl::State::Loaded, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(chapter(control), 3, 10000);
    }

    // Mute accepts any value convertible to a boolean: -1 counts as true, 0 as false, and the
    // texts "True" and "false" are read regardless of case.
    void mute_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<bool>("muted");
        QTest::newRow("true") << QVariant(true) << true;
        QTest::newRow("false") << QVariant(false) << false;
        QTest::newRow("-1") << QVariant(-1) << true;
        QTest::newRow("0") << QVariant(0) << false;
        QTest::newRow("text True") << QVariant(QStringLiteral("True")) << true;
        QTest::newRow("text false") << QVariant(QStringLiteral("false")) << false;
    }
    void mute()
    {
        QFETCH(QVariant, value);
        QFETCH(bool, muted);
        auto control = openControl();
        QVERIFY(control);
        // The opposite value is written first, so the second write must really change the state
        // for the check to mean anything.
        QVERIFY(control->put(Member::Mute, !muted));
        QCOMPARE(control->isMuted(), !muted);
        QVERIFY(control->put(Member::Mute, value));
        QCOMPARE(control->isMuted(), muted);
        QCOMPARE(control->invoke(Member::Mute, InvokeKind::PropertyGet).value, QVariant(muted));
    }

    // A desktop in a language that writes 1,5 for one and a half still plays discs.
    void playsUnderALocaleWithADecimalComma()
    {
        const QByteArray name = "de_DE.UTF-8";
        QTemporaryDir locales;
        if (!std::setlocale(LC_NUMERIC, name.constData())) {
            // Not installed: compile it for this test, if the tools are there.
            QProcess::execute(QStringLiteral("localedef"), {QStringLiteral("-i"), QStringLiteral("de_DE"),
                                                            QStringLiteral("-f"), QStringLiteral("UTF-8"),
                                                            locales.path() + QLatin1Char('/') + QString::fromLatin1(name)});
            // LOCPATH makes the C library look for locales in the temporary folder where localedef
            // compiled the German one.
            qputenv("LOCPATH", QFile::encodeName(locales.path()));
            if (!std::setlocale(LC_NUMERIC, name.constData())) {
                qunsetenv("LOCPATH");
                QSKIP("no German locale to test with");
            }
        }
        // Confirms that the comma is now the decimal separator, so the playback check below really
        // runs under it.
        QCOMPARE(QByteArray(std::localeconv()->decimal_point), QByteArray(","));
        auto control = openControl();
        QVERIFY(control);
        QVERIFY(control->call(Member::Play));
        QTRY_VERIFY_WITH_TIMEOUT(control->position() > 0.2, 10000);
        // The control is destroyed while the comma locale is still active; only afterwards are
        // LC_NUMERIC and LOCPATH reset, so later tests start again in the C locale.
        control.reset();
        std::setlocale(LC_NUMERIC, "C");
        qunsetenv("LOCPATH");
    }

    // Windows close while the disc is still being opened, or while it plays.
    void destroyedAtAnyMoment()
    {
        useSource(disc());
        // Pass 0 destroys the control while it is still opening, pass 1 after Play has been
        // called, and pass 2 once it has loaded.
        for (int i = 0; i < 3; ++i) {
            auto control = std::make_unique<DvdControl>();
            if (i == 1)
                QVERIFY(control->call(Member::Play));
            if (i == 2)
                QTRY_COMPARE_WITH_TIMEOUT(control->state(), DvdControl::State::Loaded, 10000);
        }
        // Runs events that the destroyed controls may have left queued, so any that reach a
        // deleted control show up here.
        QCoreApplication::processEvents();
    }

    void hookAnswersInsteadOfTheControl()
    {
        auto control = openControl();
        QVERIFY(control);
        QList<int> seen;
        // The hook receives every request before the control does: returning nullopt lets the
        // control answer, and returning a Reply makes that Reply the answer.
        DvdControl::setRequestHook([&](int member, InvokeKind, const QVariantList &) -> std::optional<dvd::Reply> {
            seen << member;
            if (member == Member::CurrentTime)
                return dvd::Reply::failure(QStringLiteral("the disc went away"));
            return std::nullopt;
        });
        QCOMPARE(control->get(Member::CurrentChapter).value, QVariant(1));
        QVERIFY(!control->get(Member::CurrentTime));
        // Both requests reached the hook, in the order they were made, including the
        // CurrentChapter read that the control answered itself.
        QCOMPARE(seen, (QList<int>{Member::CurrentChapter, Member::CurrentTime}));
    }

    // With a screen to show it on, the control paints the disc's frames.
    void showsThePicture()
    {
        useSource(disc());
        // The default outputs are read when a control is built, so Screen is set just for this
        // control and None is restored at once for any control built later.
        DvdControl::setDefaultOutputs(DvdControl::Outputs::Screen);
        auto control = std::make_unique<DvdControl>();
        DvdControl::setDefaultOutputs(DvdControl::Outputs::None);
        control->resize(360, 240);
        control->show();
        // The video surface is a child widget of the control and must be ready right after show().
        auto *surface = control->findChild<dvd::VideoSurface *>();
        QVERIFY(surface && surface->isReady());
        QTRY_COMPARE_WITH_TIMEOUT(control->state(), DvdControl::State::Loaded, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(surface->framesDrawn() > 0, 10000);
        // The colour bars: the left-most bar is light grey, the second yellow.
        QTRY_VERIFY_WITH_TIMEOUT(control->grab().toImage().pixelColor(60, 40).red() > 150, 10000);
        const QColor yellow = control->grab().toImage().pixelColor(75, 40);
        // On failure the message gives the sampled colour's name, to show what was drawn instead
        // of yellow.
        QVERIFY2(yellow.red() > 150 && yellow.green() > 150 && yellow.blue() < 90, qPrintable(yellow.name()));
    }
};

// QTEST_MAIN provides main(), which runs the slots of TestDvdControl in declaration order.
QTEST_MAIN(TestDvdControl)
#include "tst_dvdcontrol.moc"
