#pragma once

#include <QString>
#include <QStringList>

namespace vx {

// Where the unit records are kept: the local SQLite file of one PC, or a
// shared PostgreSQL database that several benches use at once.
//
// A PostgreSQL location is written as a connection URI,
// postgresql://user[:password]@host[:port]/dbname[?host=/socket/folder], the
// form PostgreSQL's own tools take. Without a password in it, the server's
// client library looks in PGPASSWORD and ~/.pgpass as usual. The password is
// never part of what is shown (display()).
struct RecordsLocation
{
    enum class Kind
    {
        SqliteFile,
        Postgres
    };

    Kind kind = Kind::SqliteFile;
    QString file; // SqliteFile: the database file
    // Postgres: host name, or a folder holding the server's local socket.
    QString host;
    int port = 0; // 0: the server's default
    QString user;
    QString password;
    QString database;
    // Further libpq settings from the URI's query (sslmode=require, ...).
    QStringList options;

    static RecordsLocation sqliteFile(const QString &path);
    // Reads a postgresql:// (or postgres://) URI. False, with a sentence in
    // *error that names what is wrong, for anything else.
    static bool parse(const QString &text, RecordsLocation *out, QString *error);

    // The file, or the URI without its password: for messages and listings.
    QString display() const;
};

} // namespace vx
