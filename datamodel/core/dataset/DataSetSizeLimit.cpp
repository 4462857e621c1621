#include "dataset/VexDataSet.h"

#include "interaction/MessageDialogs.h"

namespace {

const char *const TooManyCasesMessage =
    "Too many cases\r\n\r\n%1 cases are more than the %2 cases a data set can hold";
const char *const TooManyVariablesMessage =
    "Too many variables\r\n\r\n%1 variables are more than the %2 variables a data set can hold";

} // namespace

// The insert and fill dialogs accept counts up to 2,000,000,000; growing the
// data set that far would exhaust memory and end the program with unsaved
// data, so a command asks here first and stops with a message.
bool TVex2Dat::CanHoldSize(std::int64_t CaseCount, std::int64_t VarCount) const
{
    if (CaseCount > MaxCaseCount) {
        ShowErrorMessage(QString::fromLatin1(TooManyCasesMessage).arg(CaseCount).arg(MaxCaseCount));
        return false;
    }
    if (VarCount > MaxVariableCount) {
        ShowErrorMessage(QString::fromLatin1(TooManyVariablesMessage).arg(VarCount).arg(MaxVariableCount));
        return false;
    }
    return true;
}
