#include "LoginState.h"

namespace {
TLoginState& Instance()
{
    static TLoginState state;
    return state;
}
} // namespace

TLoginState& Session()
{
    return Instance();
}

void ResetSession()
{
    Instance() = TLoginState();
}
