#include "view/fingerboard/CurrentRoutine.h"

#include "controller/DataController.h"
#include "model/AppSettings.h"

namespace velmora {

QString CurrentRoutine::value(const QString& attribute) {
    const ContentPath path{AppSettings::lesson, AppSettings::routine};
    return DataController::getInstance().getContentValue(path, attribute).value_or(QString());
}

} // namespace velmora
