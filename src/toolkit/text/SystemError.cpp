// The French wording of the system's file errors.
#include "toolkit/text/SystemError.h"

#include <cerrno>
#include <cstring>

namespace text {

namespace {

struct Reason {
    int code;
    const char16_t* french;
};

constexpr Reason kReasons[] = {
    {ENOENT, u"Aucun fichier ou dossier de ce nom"},
    {EACCES, u"Permission refusée"},
    {EPERM, u"Opération non permise"},
    {ENOSPC, u"Plus de place sur le disque"},
    {EDQUOT, u"Quota d'espace disque dépassé"},
    {EROFS, u"Le disque n'accepte que la lecture"},
    {EISDIR, u"C'est un dossier"},
    {ENOTDIR, u"Un élément du chemin n'est pas un dossier"},
    {EEXIST, u"Le fichier existe déjà"},
    {EIO, u"Erreur d'entrée-sortie"},
    {ENAMETOOLONG, u"Nom de fichier trop long"},
    {EMFILE, u"Trop de fichiers ouverts"},
    {ENFILE, u"Trop de fichiers ouverts dans le système"},
    {EFBIG, u"Fichier trop volumineux"},
    {ETXTBSY, u"Fichier occupé"},
    {ELOOP, u"Trop de liens symboliques"},
    {ENXIO, u"Périphérique absent"},
    {ENODEV, u"Périphérique absent"},
};

} // namespace

QString frenchFileError(const QString& reason)
{
    // The device's text is the system's text for the code, in the session's
    // language: compare it with the system's text for each code.
    for (const Reason& r : kReasons)
        if (reason == QString::fromLocal8Bit(std::strerror(r.code)))
            return QString::fromUtf16(r.french);
    return reason;
}

} // namespace text
