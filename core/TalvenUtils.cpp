/*
 * Plays one fixed sound for success and another for failure.
 */
#include "TalvenUtils.h"

#include "System.h"

void PlaySuccessSound()
{
    PlaySoundFile(QStringLiteral("son/succes.wav"));
}

void PlayFailureSound()
{
    PlaySoundFile(QStringLiteral("son/echec.wav"));
}
