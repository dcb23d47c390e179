#pragma once
// For the tests (Dialogs.h, namespace DialogTest): the filters of the file pickers opened since the
// last Reset (the file types they offer), in order, beside their captions (PathCaptions).

#include <QStringList>

namespace DialogTest {
QStringList PathFilters();
}
