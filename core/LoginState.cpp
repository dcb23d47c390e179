/*
 * Builds the shared login state on first use; resets overwrite it in place, so references already
 * held stay valid.
 */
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

void TLoginState::ClearUser()
{
    Login.clear();
    Pass.clear();
    Name.clear();
    Droits.clear();
    // While this is false, CanWrite() refuses every code.
    CanEditArchive = false;
    IsEnseignant = false;
    SaisirUniquementLesNotesDesElevesEnRegle = false;
}
