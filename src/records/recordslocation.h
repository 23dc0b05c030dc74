#pragma once

#include "databaseplace.h"

#include <QString>

namespace vx {

// Where the unit records are kept: the local SQLite file of one PC, or a
// shared PostgreSQL database that several benches use at once.
//
// A PostgreSQL location is written as a connection URI,
// postgresql://user[:password]@host[:port]/dbname[?host=/socket/folder], the
// form PostgreSQL's own tools take. Without a password in it, the server's
// client library looks in PGPASSWORD and ~/.pgpass as usual.
struct RecordsLocation : DatabasePlace
{
    static RecordsLocation sqliteFile(const QString &path);
    // Reads a postgresql:// (or postgres://) URI. False, with a sentence in
    // *error that names what is wrong, for anything else.
    static bool parse(const QString &text, RecordsLocation *out, QString *error);
};

} // namespace vx
