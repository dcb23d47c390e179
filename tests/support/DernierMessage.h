#pragma once
// The last message the dialog layer recorded, read without a crash when none was: a test that
// expected one then fails on its checks.

#include "Dialogs.h"

inline DialogTest::Message DernierMessage()
{
    return DialogTest::Messages().empty() ? DialogTest::Message{QStringLiteral("<aucun message>"), TMsgDlgType::mtCustom, 0, mrNone, true}
                                          : DialogTest::Messages().back();
}
