// Guards vx308ctl against inputs that mean something other than they seem:
// a tick box given as a word is refused, not taken for ticked; two ports at
// once are refused; a relative --device is a file of the current folder; two
// names for one serial device (a link and its pseudo-terminal) reach one
// port lock, so the second program is told the port is in use instead of
// sharing the line; a run that ends without finishing leaves no lock file.
#include "ctlharness.h"
#include "qtserialport.h"
#include "testsuite.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

class TstCtlInputs : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QProcess m_emu;
    QString m_link;

    void startEmulator(const QStringList &extra = {"--no-pace"})
    {
        m_link = m_dir.filePath(QStringLiteral("vx308"));
        QVERIFY(launchEmulator(m_emu, m_link, extra));
    }

    // Runs vx308ctl from `folder`, as a technician in that folder would.
    static CtlOutput runIn(const QString &folder, const QStringList &args)
    {
        QProcess p;
        p.setWorkingDirectory(folder);
        p.start(builtProgram("app/vx308ctl"), args);
        if (!p.waitForFinished(60000)) return {-1, {}, {}};
        return {p.exitCode(), p.readAllStandardOutput(), p.readAllStandardError()};
    }

    // The lock file Qt keeps for the device behind `path`.
    static QString lockFileOf(const QString &path)
    {
        QString name = QFileInfo(path).canonicalFilePath();
        if (name.startsWith(QLatin1String("/dev/"))) name.remove(0, 5);
        return QStringLiteral("/var/lock/LCK..") + name.replace(QLatin1Char('/'), QLatin1Char('_'));
    }

private slots:
    void cleanup() { QVERIFY(endEmulator(m_emu)); }

    // Exactly the documented words; anything else is refused, naming the
    // field, before the timer is reached.
    void tickBoxTakesOnlyItsValues_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("ticked"); // -1: refused, the timer unchanged
        QTest::newRow("0") << "0" << 0 << 0;
        QTest::newRow("false") << "false" << 0 << 0;
        QTest::newRow("não") << "não" << 0 << 0;
        QTest::newRow("sim") << "sim" << 0 << 1;
        QTest::newRow("off") << "off" << 64 << -1;
        QTest::newRow("empty") << "" << 64 << -1;
        QTest::newRow("2") << "2" << 64 << -1;
    }
    void tickBoxTakesOnlyItsValues()
    {
        QFETCH(QString, text);
        QFETCH(int, status);
        QFETCH(int, ticked);
        startEmulator();
        const CtlOutput set =
            runCtl({"set", "Check_contador=" + text, "Check_ibut=0", "--device", m_link});
        QVERIFY2(set.status == status, set.err.constData());
        if (status != 0) QVERIFY2(set.err.contains("Check_contador"), set.err.constData());
        const CtlOutput read = runCtl({"read", "--json", "--device", m_link});
        QCOMPARE(read.status, 0);
        const QJsonObject timer = QJsonDocument::fromJson(read.out).object();
        // The emulated unit starts with both ticked.
        QCOMPARE(timer.value("Check_contador").toInt(), ticked < 0 ? 1 : ticked);
        QCOMPARE(timer.value("Check_ibut").toInt(), ticked < 0 ? 1 : 0);
    }

    void onePortOnly_data()
    {
        QTest::addColumn<QStringList>("ports");
        QTest::newRow("--port and --device") << QStringList{"--port", "1", "--device", "/dev/null"};
        QTest::newRow("two --device") << QStringList{"--device", "/dev/null", "--device", "/tmp/x"};
        QTest::newRow("two --port") << QStringList{"--port", "1", "--port", "2"};
    }
    void onePortOnly()
    {
        QFETCH(QStringList, ports);
        const CtlOutput r = runCtl(QStringList{"read"} + ports);
        QCOMPARE(r.status, 64);
        QVERIFY2(r.err.contains("give one port"), r.err.constData());
    }

    // While one program holds the port, any other name for the same device
    // is the same port in use: exit status 5, not a shared line.
    void otherNameOfHeldPortIsBusy_data()
    {
        QTest::addColumn<QString>("held");  // link, device or relative
        QTest::addColumn<QString>("asked"); // the same
        QTest::newRow("held by device, asked by link") << "device"
                                                       << "link";
        QTest::newRow("held by link, asked by device") << "link"
                                                       << "device";
        QTest::newRow("held by link, asked relative") << "link"
                                                      << "relative";
    }
    void otherNameOfHeldPortIsBusy()
    {
        QFETCH(QString, held);
        QFETCH(QString, asked);
        startEmulator();
        const QString device = QFileInfo(m_link).canonicalFilePath();
        QVERIFY(device.startsWith("/dev/"));
        const auto nameFor = [&](const QString &which) {
            if (which == "device") return device;
            return which == "link" ? m_link : QFileInfo(m_link).fileName();
        };
        vx::QtSerialPort holder;
        QVERIFY(holder.setDevicePath(nameFor(held)));
        QVERIFY2(holder.open(), qPrintable(holder.errorText()));
        const CtlOutput r =
            runIn(m_dir.path(), {"read", "--device", nameFor(asked), "--timeout", "5"});
        QVERIFY2(r.status == 5, r.err.constData());
        holder.close();
    }

    // A relative --device is a file of the current folder.
    void relativeDeviceIsInCurrentFolder()
    {
        startEmulator();
        QVERIFY(QDir(m_dir.path()).mkpath("emu"));
        QFile::remove(m_dir.filePath("emu/A"));
        QVERIFY(QFile::link(m_link, m_dir.filePath("emu/A")));
        const CtlOutput r = runIn(m_dir.path(), {"read", "--device", "emu/A"});
        QVERIFY2(r.status == 0, r.err.constData());
    }

    // A run that ends before it is done takes its port lock with it.
    void noLockFileLeftBehind_data()
    {
        QTest::addColumn<QStringList>("emulator");
        QTest::addColumn<int>("status");
        QTest::newRow("no reply") << QStringList{"--no-reply"} << 6;
        QTest::newRow("not finished in time") << QStringList{} << 2;
    }
    void noLockFileLeftBehind()
    {
        QFETCH(QStringList, emulator);
        QFETCH(int, status);
        if (!QFileInfo(QStringLiteral("/var/lock")).isWritable())
            QSKIP("no lock folder this user may write to: Qt keeps its port locks elsewhere");
        startEmulator(emulator);
        // At the cable's pace the read takes a few seconds: one is too few.
        const CtlOutput r = runCtl({"read", "--device", m_link, "--timeout", "1"});
        QVERIFY2(r.status == status, r.err.constData());
        QVERIFY2(!QFileInfo::exists(lockFileOf(m_link)), qPrintable(lockFileOf(m_link)));
    }

    // The password still works, and the user learns where it belongs.
    void passwordInRecordsUriIsWarnedOf()
    {
        const CtlOutput r =
            runCtl({"units", "--records", "postgresql://bench:secret@127.0.0.1:1/vx308"});
        QVERIFY2(r.err.contains("~/.pgpass"), r.err.constData());
        QVERIFY2(!r.err.contains("secret"), r.err.constData());
    }
};

VX_TEST_CLASS(TstCtlInputs, Core)
#include "tst_ctlinputs.moc"
