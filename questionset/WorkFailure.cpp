// Every failure the core and the window's work throw, in the author's words.
#include "WorkFailure.h"

#include <QStringList>

#include "BackgroundWork.h"
#include "Cp1250Text.h"
#include "IoFailure.h"
#include "OtherSetCopy.h"
#include "QuestionCorrection.h"
#include "SetChanges.h"
#include "SetTransfer.h"

namespace tarnel {

QString WhyItFailed(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const TImportNotUndone& notUndone) {
        QStringList left;
        for (const std::string& name : notUndone.left) {
            left << FromCp1250(name);
        }
        return WhyItFailed(notUndone.cause) +
               QStringLiteral(". Tyto otázky se nepodařilo odstranit a zůstaly v sadě: %1")
                   .arg(left.join(QStringLiteral(", ")));
    } catch (const TChangeNotUndone& notUndone) {
        return WhyItFailed(notUndone.Cause()) + QStringLiteral(". ") + notUndone.Left();
    } catch (const TTooFewNames& tooFew) {
        return QStringLiteral("mezitím zbylo volných jmen jen %1 pro %2 otázek")
            .arg(tooFew.free)
            .arg(tooFew.needed);
    } catch (const TSameSet&) {
        return QStringLiteral("zvolená sada je tatáž jako tato");
    } catch (const TIoFailure& failure) {
        return QString::fromStdString(failure.Message());
    } catch (const TWorkStopped&) {
        return QStringLiteral("zastaveno na přání, nic se nezměnilo");
    } catch (const TChangeRefused& refused) {
        return refused.Why();
    } catch (const TChangedOnDisk&) {
        return QStringLiteral(
            "soubor se mezitím změnil (upravil ho někdo jiný?), nic jsem "
            "nepřepsal");
    } catch (const std::exception& other) {
        // TRegisterLocked and the rest say themselves what happened, in Czech.
        return QString::fromUtf8(other.what());
    } catch (...) {
        return QStringLiteral("neznámá chyba");
    }
}

}  // namespace tarnel
