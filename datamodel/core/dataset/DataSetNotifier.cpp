#include "dataset/DataSetNotifier.h"

TDataSetNotifier &DataSetNotifier()
{
    static TDataSetNotifier notifier;
    return notifier;
}
