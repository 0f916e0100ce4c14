// The French wording of the engine's failures.
#include "toolkit/db/Messages.h"

#include <algorithm>
#include <cerrno>
#include <ibase.h>
#include <QRegularExpression>

namespace db {

namespace {

// Pairs an engine error code with the French sentence shown for it. Several codes share one
// sentence, so a user sees the same words for, say, a lost connection reported by any of its four
// codes.
struct Known {
    long code;
    const char16_t* text;
};

// The most telling first: a conflict is reported with "deadlock" ahead of
// "update conflicts with concurrent update", and the second says more.
constexpr Known kKnown[] = {
    {isc_update_conflict, u"Cette donnée a été modifiée par un autre utilisateur : la "
                          u"modification n'a pas été enregistrée."},
    {isc_lock_conflict, u"Cette donnée est en cours de modification par un autre utilisateur : "
                        u"la modification n'a pas été enregistrée."},
    {isc_deadlock, u"Cette donnée est en cours de modification par un autre utilisateur : "
                   u"la modification n'a pas été enregistrée."},
    {isc_unique_key_violation, u"Cette valeur existe déjà : elle ne peut pas être enregistrée "
                               u"une seconde fois."},
    {isc_no_dup, u"Cette valeur existe déjà : elle ne peut pas être enregistrée une seconde "
                 u"fois."},
    {isc_foreign_key, u"Cette donnée est liée à d'autres données de la collection : l'opération "
                      u"n'est pas possible."},
    {isc_check_constraint, u"Cette valeur n'est pas permise par la collection."},
    {isc_not_valid, u"Cette valeur n'est pas permise par la collection."},
    {isc_string_truncation, u"Ce texte est trop long pour être enregistré."},
    {isc_arith_except, u"Cette valeur est trop grande ou n'est pas un nombre valide."},
    {isc_already_opened, u"La collection est utilisée par un autre programme."},
    {isc_lock_timeout, u"La collection est utilisée par un autre programme."},
    {isc_login, u"Le nom d'utilisateur ou le mot de passe de la base de données est refusé."},
    {isc_no_priv, u"L'utilisateur n'a pas le droit de faire cette opération sur la collection."},
    {isc_read_only_database, u"La collection est en lecture seule : rien ne peut y être "
                             u"enregistré."},
    {isc_conn_lost, u"La connexion à la collection est perdue."},
    {isc_network_error, u"La connexion à la collection est perdue."},
    {isc_net_read_err, u"La connexion à la collection est perdue."},
    {isc_net_write_err, u"La connexion à la collection est perdue."},
    {isc_att_shutdown, u"La collection a été fermée."},
    {isc_shutdown, u"La collection a été fermée."},
    {isc_db_corrupt, u"Le fichier de la collection est endommagé."},
    {isc_bad_db_format, u"Ce fichier n'est pas une collection lisible par ce moteur de base de "
                        u"données."},
    {isc_wrong_ods, u"Ce fichier n'est pas une collection lisible par ce moteur de base de "
                    u"données."},
    {isc_io_error, u"Le fichier de la collection n'a pas pu être lu ou écrit."},
};

// Holds a system error number with strerror's English text for it, so that a cause can be found
// either from the number or, when only text came back from a server, from the words.
struct Cause {
    long error;
    const char* text; // strerror's, in the C locale a server runs in
    const char16_t* french;
};

// ENOSPC appears twice so that either English text matches; a lookup by number stops at the first
// ENOSPC entry, which gives the same French anyway.
constexpr Cause kCauses[] = {
    {ENOSPC, "No space left on device", u"il n'y a plus de place sur le disque"},
    // gbak's own words when it cannot write the backup file
    {ENOSPC, "free disk space exhausted", u"il n'y a plus de place sur le disque"},
    {EDQUOT, "Disk quota exceeded",
     u"l'utilisateur a atteint la place que le système lui accorde sur le disque (quota)"},
    {EFBIG, "File too large",
     u"le fichier dépasserait la taille maximale que le système permet à ce programme"},
    {EROFS, "Read-only file system", u"le disque est en lecture seule"},
    {EACCES, "Permission denied", u"le système en refuse l'accès à l'utilisateur"},
    {EIO, "Input/output error", u"le disque a signalé une erreur de lecture ou d'écriture"},
};

// Separates the sentence from the engine's report. frenchText writes it and engineReportOf
// searches for it, so both depend on this exact text.
const QString kDetail = QStringLiteral("\n\nDétail du moteur : ");

} // namespace

// The number takes precedence: when systemError is not zero, the text is ignored. For example,
// ENOSPC with any text gives "il n'y a plus de place sur le disque", and a number missing from
// kCauses gives empty even if the text would match. Only with systemError 0 is the text searched,
// e.g. "open: Permission denied" gives EACCES's words.
QString systemCause(long systemError, const std::string& systemText)
{
    for (const Cause& c : kCauses)
        if ((systemError && systemError == c.error) ||
            (!systemError && !systemText.empty() && systemText.find(c.text) != std::string::npos))
            return QString::fromUtf16(c.french);
    return {};
}

QString frenchSummary(const std::vector<long>& codes, long systemError,
                      const std::string& systemText, const QString& engineReport)
{
    const auto has = [&](long code) {
        return std::find(codes.begin(), codes.end(), code) != codes.end();
    };
    // A full disk or a file-size limit: which file, and why, rather than a
    // read or write failure of the collection as if it were damaged.
    if (has(isc_io_error) && (has(isc_io_write_err) || systemError == ENOSPC ||
                              systemError == EDQUOT || systemError == EFBIG)) {
        // The cause is only looked up for a write failure or a disk-space error. If it comes back
        // empty, the code falls through to kKnown, where isc_io_error gives the general
        // read-or-write sentence.
        const QString cause = systemCause(systemError, systemText);
        if (!cause.isEmpty()) {
            // Takes the quoted path after "for file" in the report. A report containing for file
            // "/data/a.fdb" with ENOSPC gives "Le fichier /data/a.fdb n'a pas pu être écrit : il
            // n'y a plus de place sur le disque."
            static const QRegularExpression file(QStringLiteral("for file \"([^\"]+)\""));
            const auto m = file.match(engineReport);
            return (m.hasMatch()
                        ? QStringLiteral("Le fichier %1 n'a pas pu être écrit : %2.")
                              .arg(m.captured(1), cause)
                        : QStringLiteral("La collection n'a pas pu être écrite : %1.").arg(cause));
        }
    }
    // The table's order decides, not the order of `codes`: for codes {isc_deadlock,
    // isc_update_conflict}, the update-conflict sentence wins.
    for (const Known& known : kKnown)
        if (has(known.code)) return QString::fromUtf16(known.text);
    // Reached when no code is known, including when `codes` is empty.
    return QStringLiteral("La base de données a refusé l'opération.");
}

QString frenchText(const std::vector<long>& codes, const QString& engineReport, long systemError,
                   const std::string& systemText)
{
    const QString summary = frenchSummary(codes, systemError, systemText, engineReport);
    const QString report = engineReport.trimmed();
    // With an empty or blank report the text is the sentence alone, without kDetail, so
    // engineReportOf gives empty for it.
    return report.isEmpty() ? summary : summary + kDetail + report;
}

QString engineReportOf(const QString& text)
{
    const qsizetype at = text.indexOf(kDetail);
    // Everything after the first separator, trimmed, is the report; a text made without a report,
    // or not made by frenchText, gives empty.
    return at < 0 ? QString() : text.mid(at + kDetail.size()).trimmed();
}

} // namespace db
