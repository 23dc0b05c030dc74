// Guards the unit records from the command line, end to end: the real
// vx308ctl against the real vx308-emulator over a pseudo-terminal, with the
// PC's own SQLite records in a temporary data folder. A new unit must be in
// the timer and in the log with the numbers printed; an import must copy all
// or nothing; the history must give back the values stored before a Clear;
// records that cannot be used must stop a new unit before the timer is
// touched, and never the commands that do not need them.
#include "ctlharness.h"
#include "pgserver.h"
#include "qtrecordsdatabase.h"
#include "recordschoice.h"
#include "recordslocation.h"
#include "recordsoutbox.h"
#include "testsuite.h"
#include "unitrecords.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Nothing listens on port 1: the connection is refused at once.
const QString kNoServer = QStringLiteral("postgresql://vx:segredo@127.0.0.1:1/vx308");

// Runs statements on a data folder's Registo.db, made with the records'
// tables first; false with the reason in *error.
bool onRegisto(const QString &data, const QStringList &statements, QString *error)
{
    vx::QtRecordsDatabase db(vx::RecordsLocation::sqliteFile(QDir(data).filePath("Registo.db")),
                             vx::QtRecordsDatabase::Mode::CreateIfMissing);
    if (!vx::UnitRecords(db).prepare(error)) return false;
    for (const QString &sql : statements)
        if (!db.run(sql, {}, nullptr, error)) return false;
    return true;
}

// The lines of `units`, header left out.
QList<QByteArray> loggedUnits(const CtlOutput &units)
{
    return units.out.trimmed().split('\n').mid(1);
}

} // namespace

class TstCtlRecords : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QProcess m_emu;
    QString m_link;
    QProcessEnvironment m_env = QProcessEnvironment::systemEnvironment();

    QString folder(const char *name) const
    {
        const QString path = m_dir.filePath(QLatin1String(name));
        QDir().mkpath(path);
        return path;
    }
    CtlOutput ctl(const QStringList &args) const { return runCtl(args, m_env); }
    QJsonObject readTimer() const
    {
        const CtlOutput r = ctl({"read", "--json", "--device", m_link});
        if (r.status != 0) qWarning("read: %s", r.err.constData());
        return QJsonDocument::fromJson(r.out).object();
    }
    void startEmulator(const QStringList &extra = {})
    {
        m_link = m_dir.filePath(QStringLiteral("vx308"));
        QVERIFY(launchEmulator(m_emu, m_link, QStringList{"--no-pace"} + extra));
    }
    void stopEmulator() { QVERIFY(endEmulator(m_emu)); }

private slots:
    void initTestCase()
    {
        // The user's kept choice of records is this test's own.
        m_env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_dir.filePath(QStringLiteral("config")));
        m_env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    }

    // Two new units in a row: each printed, in the timer with the default
    // values, logged with the next numbers.
    void newUnitIsWrittenThenLogged()
    {
        const QString data = folder("bench");
        startEmulator();
        QVERIFY(readTimer().value("Text_acumulado").toString() != QLatin1String("0,00"));
        const CtlOutput first = ctl({"new-unit", "--device", m_link, "--data", data, "--json"});
        QVERIFY2(first.status == 0, first.err.constData());
        const QJsonObject unit = QJsonDocument::fromJson(first.out).object();
        const QString nfab = unit.value("NFab").toString();
        QCOMPARE(unit.value("NMec").toInt(), 1);
        const QJsonObject timer = readTimer();
        QCOMPARE(nfab.left(5), timer.value("text_numfab_ano").toString());
        QCOMPARE(nfab.mid(5).toInt(), timer.value("Text_numfab_num").toString().toInt());
        for (const char *field : {"Text_acumulado", "Text_S00", "Text_total20", "Text_contador"})
            QCOMPARE(timer.value(field).toString().remove(QLatin1Char(',')).toInt(), 0);

        const CtlOutput second = ctl({"new-unit", "--device", m_link, "--data", data});
        QVERIFY2(second.status == 0, second.err.constData());
        QVERIFY2(second.out.contains("NMec 2"), second.out.constData());
        stopEmulator();

        const CtlOutput units = ctl({"units", "--json", "--data", data});
        QCOMPARE(units.status, 0);
        const QJsonArray rows = QJsonDocument::fromJson(units.out).array();
        QCOMPARE(rows.size(), 2);
        const QJsonObject row = rows.at(0).toObject();
        QCOMPARE(row.keys(), (QStringList{"Data", "NAct", "NFab", "NMec", "SAct", "hora"}));
        QCOMPARE(row.value("NFab").toString(), nfab);
        QCOMPARE(rows.at(1).toObject().value("NAct").toInt(), row.value("NAct").toInt() + 1);
        QCOMPARE(row.value("Data").toString(),
                 QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
        QVERIFY(QRegularExpression(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d$"))
                    .match(row.value("hora").toString())
                    .hasMatch());
        const QList<QByteArray> lines = ctl({"units", "--data", data}).out.trimmed().split('\n');
        QCOMPARE(lines.size(), 3);
        QCOMPARE(lines.at(0), QByteArray("NMec\tNFab\tNAct\tSAct\tData\thora"));
        QVERIFY(lines.at(1).startsWith("1\t" + nfab.toUtf8() + "\t"));
    }

    // The bench's log into another PC's records: copied with its numbers,
    // then refused as a whole once the numbers are there, each unit named.
    void importAllOrNothing()
    {
        const QString source = m_dir.filePath(QStringLiteral("bench/Registo.db"));
        QVERIFY2(QFile::exists(source), "needs newUnitIsWrittenThenLogged first");
        const QString data = folder("office");
        const CtlOutput copied = ctl({"records", "import", source, "--data", data});
        QVERIFY2(copied.status == 0, copied.err.constData());
        QCOMPARE(ctl({"units", "--data", data}).out, ctl({"units", "--data", folder("bench")}).out);
        const CtlOutput again = ctl({"records", "import", source, "--data", data});
        QCOMPARE(again.status, 11);
        const QJsonArray rows =
            QJsonDocument::fromJson(ctl({"units", "--json", "--data", data}).out).array();
        QCOMPARE(rows.size(), 2);
        for (const QJsonValue &r : rows)
            QVERIFY2(again.err.contains(r.toObject().value("NFab").toString().toUtf8()),
                     again.err.constData());
    }

    // Clear stores the unit's values first; history gives them back as a
    // table, JSON and CSV.
    // A read and a restore with --data each leave a visit (the restore's
    // once written, holding the file's value); a read without --data leaves
    // no file behind.
    void historyAfterReadAndRestore()
    {
        const QString data = folder("visits");
        const QString file = QDir(data).filePath(QStringLiteral("unit.json"));
        startEmulator();
        QCOMPARE(ctl({"save", file, "--device", m_link}).status, 0);
        QVERIFY(!QFile::exists(QDir(data).filePath(QStringLiteral("Registo.db"))));
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QJsonObject saved = QJsonDocument::fromJson(f.readAll()).object();
        f.close();
        saved.insert("Text_S12", QStringLiteral("4,75"));
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QJsonDocument(saved).toJson());
        f.close();
        QCOMPARE(ctl({"read", "--device", m_link, "--data", data}).status, 0);
        const CtlOutput restored = ctl({"restore", file, "--device", m_link, "--data", data});
        QVERIFY2(restored.status == 0, restored.err.constData());
        const QJsonObject timer = readTimer();
        stopEmulator();
        const QString unit =
            timer.value("text_numfab_ano").toString() + timer.value("Text_numfab_num").toString();
        const QJsonArray visits =
            QJsonDocument::fromJson(ctl({"history", unit, "--json", "--data", data}).out).array();
        QStringList reasons;
        for (const auto &v : visits)
            reasons << v.toObject().value("reason").toString();
        QCOMPARE(reasons, (QStringList{"read", "read", "restore"}));
        QCOMPARE(visits.last().toObject().value("values").toObject().value("Text_S12").toString(),
                 QStringLiteral("4,75"));
    }

    void historyAfterClear()
    {
        const QString data = folder("service");
        startEmulator();
        const QJsonObject before = readTimer();
        const CtlOutput cleared = ctl({"clear", "--yes", "--device", m_link, "--data", data});
        QVERIFY2(cleared.status == 0, cleared.err.constData());
        stopEmulator();
        // Asked for as a read shows it ("03"), kept as the log writes it ("3").
        const QString unit =
            before.value("text_numfab_ano").toString() + before.value("Text_numfab_num").toString();
        const QString key = before.value("text_numfab_ano").toString() +
                            QString::number(before.value("Text_numfab_num").toString().toInt());
        QVERIFY(key != unit);

        const CtlOutput units = ctl({"history", "--data", data});
        QCOMPARE(units.status, 0);
        QVERIFY2(units.out.contains(key.toUtf8()), units.out.constData());

        const CtlOutput json = ctl({"history", unit, "--json", "--data", data});
        QCOMPARE(json.status, 0);
        const QJsonArray visits = QJsonDocument::fromJson(json.out).array();
        QVERIFY(!visits.isEmpty());
        const QJsonObject last = visits.last().toObject();
        QCOMPARE(last.value("reason").toString(), QStringLiteral("clear"));
        QCOMPARE(last.value("manufacturing_number").toString(), key);
        QVERIFY(QDateTime::fromString(last.value("taken").toString(), Qt::ISODate).isValid());
        for (const char *field : {"Text_total00", "Text_contador", "Text_S00"})
            QCOMPARE(last.value("values").toObject().value(field).toString(),
                     before.value(field).toString());

        const QList<QByteArray> csv =
            ctl({"history", unit, "--csv", "--data", data}).out.trimmed().split('\n');
        QCOMPARE(csv.size(), visits.size() + 1);
        QVERIFY2(csv.at(0).startsWith("id,reason,manufacturing_number,application_serial,taken,"
                                      "host,") &&
                     csv.at(0).contains(",Text_S00,"),
                 csv.at(0).constData());
        // The money values hold a decimal comma: quoted.
        QVERIFY2(
            csv.last().contains(",\"" + before.value("Text_total00").toString().toUtf8() + "\""),
            csv.last().constData());

        const QList<QByteArray> text =
            ctl({"history", unit + "/" + before.value("Text_sn_apl").toString(), "--data", data})
                .out.trimmed()
                .split('\n');
        QCOMPARE(text.size(), visits.size() + 1);
        QVERIFY(text.at(0).startsWith("taken\thost\treason\tText_acumulado\tText_total00"));
        QVERIFY2(text.last().contains("\tclear\t"), text.last().constData());
    }

    // What cannot be used is said with its own status; the password never
    // shows.
    void recordsRefused_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("says");
        QTest::newRow("url errada")
            << QStringList{"units", "--records", "http://server/vx308"} << 64 << "postgresql://";
        QTest::newRow("url vazia") << QStringList{"units", "--records", ""} << 64 << "--records";
        QTest::newRow("servidor ausente")
            << QStringList{"units", "--records", kNoServer} << 10 << "--records local";
        QTest::newRow("historia sem servidor")
            << QStringList{"history", "--records", kNoServer} << 10 << "127.0.0.1";
        QTest::newRow("import de ficheiro inexistente")
            << QStringList{"records", "import", "DATA/absent.db"} << 10 << "absent.db";
        QTest::newRow("records sem import") << QStringList{"records"} << 64 << "import FILE";
        QTest::newRow("csv e json")
            << QStringList{"history", "--csv", "--json"} << 64 << "cannot be used together";
    }
    void recordsRefused()
    {
        QFETCH(QStringList, args);
        QFETCH(int, status);
        QFETCH(QString, says);
        const QString data = folder("refused");
        args.replaceInStrings(QStringLiteral("DATA"), data);
        const CtlOutput r = ctl(args << "--data" << data);
        QCOMPARE(r.status, status);
        QVERIFY2(r.err.contains(says.toUtf8()), r.err.constData());
        QVERIFY(!r.err.contains("segredo"));
        QVERIFY(!QFile::exists(QDir(data).filePath(QStringLiteral("absent.db"))));
    }

    // A bench away from its records makes no new unit and writes nothing to
    // the timer; reading the timer does not need them.
    void unreachableRecordsWriteNothing()
    {
        QSettings kept(m_dir.filePath(QStringLiteral("config/vx308/vx308-maint.ini")),
                       QSettings::IniFormat);
        kept.setValue(QStringLiteral("records/url"), kNoServer);
        kept.sync();
        const QString data = folder("away");
        startEmulator();
        QJsonObject before = readTimer();
        QVERIFY(!before.isEmpty());
        const CtlOutput r = ctl({"new-unit", "--device", m_link, "--data", data});
        QCOMPARE(r.status, 10);
        QVERIFY2(r.err.contains("127.0.0.1") && !r.err.contains("segredo"), r.err.constData());
        QJsonObject after = readTimer();
        stopEmulator();
        // The clock, and each read's own stamp of the maintenance time.
        for (const char *clock : {"Text_rtc_data", "Text_rtc_hora", "Text_act_data",
                                  "Text_act_hora", "Text_master_ibut"}) {
            before.remove(clock);
            after.remove(clock);
        }
        QCOMPARE(after, before);
        // --records local: this PC's own file, the kept choice left alone.
        QCOMPARE(ctl({"units", "--data", data, "--records", "local"}).status, 0);
        QCOMPARE(ctl({"units", "--data", data}).status, 10);
        kept.remove(QStringLiteral("records/url"));
        kept.sync();
    }

    // The timer is read before the numbers are taken: one that does not
    // answer costs the log no number.
    void silentTimerTakesNoNumber()
    {
        const QString data = folder("silent");
        startEmulator({"--no-reply"});
        const CtlOutput silent =
            ctl({"new-unit", "--device", m_link, "--data", data, "--timeout", "2"});
        stopEmulator();
        QCOMPARE(silent.status, 6);
        startEmulator();
        const CtlOutput answered = ctl({"new-unit", "--device", m_link, "--data", data});
        stopEmulator();
        QVERIFY2(answered.out.contains("NMec 1\n"), answered.out.constData());
    }

    // The log refuses the row of a unit the timer took (a trigger stands in
    // for records that fail after the numbers were given): the unit is
    // printed, the status says its row waits on the PC, and the next command
    // that can add it does, once.
    void unitLoggedLaterWhenTheLogRefuses()
    {
        const QString data = folder("refusing");
        QString error;
        QVERIFY2(onRegisto(data,
                           {R"(CREATE TRIGGER "closed" BEFORE INSERT ON "TbRegisto" BEGIN )"
                            R"(SELECT RAISE(ABORT, 'log closed by the test'); END)"},
                           &error),
                 qPrintable(error));
        startEmulator();
        const CtlOutput r = ctl({"new-unit", "--device", m_link, "--data", data, "--json"});
        const QJsonObject timer = readTimer();
        stopEmulator();
        QCOMPARE(r.status, 13);
        const QJsonObject unit = QJsonDocument::fromJson(r.out).object();
        QCOMPARE(unit.value("logged").toBool(true), false);
        QCOMPARE(unit.value("NMec").toInteger(), 1);
        QCOMPARE(unit.value("NFab").toString().left(5), timer.value("text_numfab_ano").toString());
        QVERIFY2(r.err.contains("log closed by the test") && r.err.contains("records-outbox"),
                 r.err.constData());

        const CtlOutput stillClosed = ctl({"units", "--data", data, "--records", "local"});
        QCOMPARE(stillClosed.status, 0);
        QVERIFY2(stillClosed.err.contains("1 row(s) waiting"), stillClosed.err.constData());
        QVERIFY(loggedUnits(stillClosed).isEmpty());
        QVERIFY2(onRegisto(data, {R"(DROP TRIGGER "closed")"}, &error), qPrintable(error));
        const CtlOutput added = ctl({"records", "pending", "add", "--data", data});
        QVERIFY2(added.status == 0 && added.err.contains("1 row(s) that waited"),
                 added.err.constData());
        const QList<QByteArray> lines = loggedUnits(ctl({"units", "--data", data}));
        QCOMPARE(lines.size(), 1);
        QVERIFY(lines.first().startsWith("1\t" + unit.value("NFab").toString().toUtf8() + "\t"));
    }

    // The shared server stops while new-unit writes the unit (once its
    // numbers are held, with every answer 60 ms late so that the writes take
    // seconds): the unit is printed, its row waits on the bench (status 13),
    // and the next run once the server is back adds it, once.
    void serverStoppedDuringTheWrites()
    {
        VX_PG_SERVER_OR_SKIP(server);
        QString database, error;
        QVERIFY2(server->createDatabase(&database, &error), qPrintable(error));
        const QString uri = server->uri(database);
        const QString data = folder("server-stops");
        m_link = m_dir.filePath(QStringLiteral("vx308"));
        QVERIFY(launchEmulator(m_emu, m_link, {"--delay", "60"}));
        QProcess run;
        run.setProcessEnvironment(m_env);
        run.start(builtProgram("app/vx308ctl"),
                  {"new-unit", "--device", m_link, "--data", data, "--records", uri, "--json"});
        const auto held = [&] {
            QString out, why;
            return server->psql(database, R"(SELECT count(*) FROM "UnitReservations")", &out,
                                &why) &&
                   out.trimmed() == QLatin1String("1");
        };
        QVERIFY(QTest::qWaitFor(held, 20000));
        QVERIFY2(server->stop(&error), qPrintable(error));
        QVERIFY(run.waitForFinished(60000));
        stopEmulator();
        const QByteArray err = run.readAllStandardError();
        QVERIFY2(run.exitCode() == 13, err.constData());
        const QJsonObject unit = QJsonDocument::fromJson(run.readAllStandardOutput()).object();
        QCOMPARE(unit.value("NMec").toInteger(), 1);
        QVERIFY2(err.contains(database.toUtf8()) && err.contains("records-outbox"),
                 err.constData());

        QVERIFY2(server->start(&error), qPrintable(error));
        // The log's row waited, and with it the journal's rows of the values
        // the timer took.
        const int journaled = static_cast<int>(vx::RecordsOutbox(data).count({}, "ChangeJournal"));
        QVERIFY(journaled > 0);
        const CtlOutput units = ctl({"units", "--json", "--data", data, "--records", uri});
        QVERIFY2(units.status == 0 &&
                     units.err.contains(QByteArray::number(journaled + 1) + " row(s) that waited"),
                 units.err.constData());
        const QJsonArray rows = QJsonDocument::fromJson(units.out).array();
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.at(0).toObject().value("NFab").toString(), unit.value("NFab").toString());
        QCOMPARE(ctl({"records", "pending", "add", "--data", data, "--records", uri}).status, 0);
        QString out;
        QVERIFY(server->psql(database, R"(SELECT count(*) FROM "TbRegisto")", &out, &error));
        QCOMPARE(out.trimmed(), QStringLiteral("1"));
        QVERIFY(server->psql(database, R"(SELECT count(*) FROM "ChangeJournal")", &out, &error));
        QCOMPARE(out.trimmed(), QString::number(journaled));
    }

    // A row kept on the PC is listed; records that cannot be reached leave
    // it waiting with their own status; the next command that reaches them
    // adds it before doing its work.
    void waitingRowsListedThenAdded()
    {
        const QString data = folder("waiting");
        QString error;
        QVERIFY2(onRegisto(data, {}, &error), qPrintable(error));
        vx::UnitNumbers numbers;
        {
            vx::QtRecordsDatabase db(
                vx::RecordsLocation::sqliteFile(QDir(data).filePath("Registo.db")),
                vx::QtRecordsDatabase::Mode::CreateIfMissing);
            vx::UnitRecords records(db);
            vx::UnitRequest request;
            request.code = QStringLiteral("A2650");
            request.number = request.proposed = 10;
            request.week = 50;
            request.date = QDate(2026, 12, 10);
            request.time = QTime(7, 0);
            QVERIFY2(records.allocate(request, &numbers, &error), qPrintable(error));
            QVERIFY2(
                vx::RecordsOutbox(data).keep(
                    vx::UnitRecords::waitingRow(numbers, vx::RecordsOutbox::placeOf(db)), &error),
                qPrintable(error));
        }
        const CtlOutput listed = ctl({"records", "pending", "--json", "--data", data});
        QCOMPARE(listed.status, 0);
        const QJsonArray rows = QJsonDocument::fromJson(listed.out).array();
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.at(0).toObject().value("key").toString(), numbers.key);
        QCOMPARE(rows.at(0).toObject().value("values").toObject().value("NFab").toString(),
                 QStringLiteral("A265010"));
        QVERIFY2(listed.err.contains("1 row(s) waiting"), listed.err.constData());

        const CtlOutput away =
            ctl({"records", "pending", "add", "--records", kNoServer, "--data", data});
        QCOMPARE(away.status, 10);
        QVERIFY(!away.err.contains("segredo"));

        const CtlOutput units = ctl({"units", "--data", data, "--records", "local"});
        QCOMPARE(units.status, 0);
        QVERIFY2(units.err.contains("1 row(s) that waited"), units.err.constData());
        QCOMPARE(loggedUnits(units).size(), 1);
        QVERIFY(loggedUnits(units).first().startsWith("1\tA265010\t"));
        QCOMPARE(ctl({"records", "pending", "add", "--data", data, "--records", "local"}).status,
                 0);
        QCOMPARE(loggedUnits(ctl({"units", "--data", data, "--records", "local"})).size(), 1);
        QCOMPARE(QJsonDocument::fromJson(ctl({"records", "pending", "--json", "--data", data}).out)
                     .array()
                     .size(),
                 0);
    }

    // An imported log whose highest NMec is the largest 32-bit number: the
    // next units carry on past it, each with a number of its own.
    void numbersPastThirtyTwoBits()
    {
        const QString bench = folder("highest-bench");
        QString error;
        QVERIFY2(onRegisto(bench,
                           {R"(INSERT INTO "TbRegisto" ("NMec", "NFab", "NAct", "SAct", "Data", )"
                            R"("hora") VALUES (2147483647, 'A2449001', 1, 49, '2026-12-01', )"
                            R"('08:00:00'))"},
                           &error),
                 qPrintable(error));
        const QString data = folder("highest");
        const CtlOutput imported =
            ctl({"records", "import", QDir(bench).filePath("Registo.db"), "--data", data});
        QVERIFY2(imported.status == 0, imported.err.constData());
        startEmulator();
        for (qint64 expected : {2147483648LL, 2147483649LL, 2147483650LL}) {
            const CtlOutput r = ctl({"new-unit", "--device", m_link, "--data", data, "--json"});
            QVERIFY2(r.status == 0, r.err.constData());
            QCOMPARE(QJsonDocument::fromJson(r.out).object().value("NMec").toInteger(), expected);
        }
        stopEmulator();
        const QJsonArray rows =
            QJsonDocument::fromJson(ctl({"units", "--json", "--data", data}).out).array();
        QCOMPARE(rows.size(), 4);
        QCOMPARE(rows.at(3).toObject().value("NMec").toInteger(), 2147483650LL);
    }

    // A log with a row of NULLs: nothing is copied, and the row is named.
    void importRefusesRowWithoutNumbers()
    {
        const QString bench = folder("nulls-bench");
        QString error;
        QVERIFY2(onRegisto(bench,
                           {R"(INSERT INTO "TbRegisto" ("NMec", "NFab", "NAct", "SAct", "Data", )"
                            R"("hora") VALUES (7, 'A2449001', 1, 49, '2026-12-01', '08:00:00'))",
                            R"(INSERT INTO "TbRegisto" ("NMec") VALUES (NULL))"},
                           &error),
                 qPrintable(error));
        const QString data = folder("nulls");
        const CtlOutput r =
            ctl({"records", "import", QDir(bench).filePath("Registo.db"), "--data", data});
        QCOMPARE(r.status, 11);
        QVERIFY2(r.err.contains("Row 2 ") && r.err.contains("nothing was copied"),
                 r.err.constData());
        QVERIFY(loggedUnits(ctl({"units", "--data", data})).isEmpty());
    }

    // The adapter is pulled out as the unit's code is written (the 25th of
    // new-unit's writes, the one after its number: the timer takes it, the
    // answer is lost) and stays out until the run has given up at its time
    // limit: the run says which values reached the timer and which did not,
    // and new-unit once the timer is back finishes the same unit, with the
    // same numbers, logged once.
    void cutOffNewUnitIsFinished()
    {
        const QString data = folder("cut-off");
        m_link = m_dir.filePath(QStringLiteral("vx308"));
        QVERIFY(launchEmulator(m_emu, m_link,
                               {"--no-pace", "--gone-at-write", "25", "--gone-for", "3000"}));
        const CtlOutput cut =
            ctl({"new-unit", "--device", m_link, "--data", data, "--timeout", "3"});
        QCOMPARE(cut.status, 2);
        QVERIFY2(cut.err.contains("only partly in the timer") && cut.err.contains("written: ") &&
                     cut.err.contains("not written: ") && cut.err.contains("Text_prog"),
                 cut.err.constData());
        const QByteArray first = QRegularExpression(QStringLiteral("unit (A\\d+) \\(NMec 1\\)"))
                                     .match(QString::fromUtf8(cut.err))
                                     .captured(1)
                                     .toUtf8();
        QVERIFY2(!first.isEmpty(), cut.err.constData());
        // Back once the emulator says so.
        m_emu.setReadChannel(QProcess::StandardError);
        QByteArray said = m_emu.readAll();
        while (!said.contains("adapter back") && m_emu.waitForReadyRead(15000))
            said += m_emu.readAll();
        QVERIFY2(said.contains("adapter back"), said.constData());

        const CtlOutput again = ctl({"new-unit", "--device", m_link, "--data", data});
        stopEmulator();
        QVERIFY2(again.status == 0, again.err.constData());
        QCOMPARE(again.out, "NFab " + first + "\nNMec 1\n");
        QVERIFY2(again.err.contains("not finished"), again.err.constData());
        const QList<QByteArray> lines = loggedUnits(ctl({"units", "--data", data}));
        QCOMPARE(lines.size(), 1);
        QVERIFY(lines.first().startsWith("1\t" + first + "\t"));
    }

    // The window keeps a URI without its password; local forgets it.
    void choiceIsKeptWithoutPassword()
    {
        const vx::RecordsChoice choice(m_dir.filePath(QStringLiteral("choice.ini")));
        vx::RecordsLocation location;
        QString error, note;
        QVERIFY(choice.choose(kNoServer, QStringLiteral("/data"), true, &location, &error, &note));
        QCOMPARE(location.password, QStringLiteral("segredo"));
        QVERIFY2(note.contains("~/.pgpass"), qPrintable(note));
        QCOMPARE(choice.rememberedUrl(), QStringLiteral("postgresql://vx@127.0.0.1:1/vx308"));
        QVERIFY(choice.choose({}, QStringLiteral("/data"), false, &location, &error));
        QCOMPARE(location.kind, vx::RecordsLocation::Kind::Postgres);
        QCOMPARE(location.host, QStringLiteral("127.0.0.1"));
        QVERIFY(choice.choose(QStringLiteral("local"), QStringLiteral("/data"), true, &location,
                              &error));
        QCOMPARE(location.file, QStringLiteral("/data/Registo.db"));
        QVERIFY(choice.rememberedUrl().isEmpty());
    }
};

VX_TEST_CLASS(TstCtlRecords, Core)
#include "tst_ctlrecords.moc"
