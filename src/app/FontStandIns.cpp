#include "app/FontStandIns.h"

#include <QFont>
#include <QStringList>

#include "ui/qt/QtConvert.h"

namespace warden {

void UseSystemStandIns() {
    for (const FaceStandIns& row : kFaceStandIns) {
        QStringList standIns;
        for (const char* family : row.standIns) standIns << QString::fromUtf8(family);
        QFont::insertSubstitutions(ToQString(row.face), standIns);
    }
}

}  // namespace warden
