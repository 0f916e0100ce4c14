// Windows metafiles (WMF) drawn into a bitmap with libwmf.
#pragma once

#include <QByteArray>
#include <QImage>

namespace picture::metafile {

// Draws the metafile at screen resolution (96 dots per inch, reduced when
// the picture would be very large) on a white ground. Throws
// InvalidPicture("Le métafichier n'est pas valide") when libwmf cannot play it.
QImage render(const QByteArray& file);

} // namespace picture::metafile
