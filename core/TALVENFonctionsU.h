#pragma once
// General routines shared by every subsystem. One header; one .cpp per theme
// (TALVENFonctionsU_cipher.cpp, TALVENFonctionsU_clock.cpp, ...).

#include "Database.h"

#include <QComboBox>
#include <QDateTime>
#include <QList>
#include <QListWidget>
#include <QString>
#include <QWidget>

// ---------------------------------------------------------------------------------------------
// Connections (TALVENFonctionsU_connection.cpp)

// Opens and closes a connection of its own with the five parameter lines; true when it opened.
bool TestConnection(const QString& Database, const QString& UserName, const QString& Password,
                    const QString& HostName, const QString& Port);
// "bd_" followed by the year code with every "/" replaced by "_".
QString YearDatabaseName(const QString& annee);

// ---------------------------------------------------------------------------------------------
// Settings file and string cipher (TALVENFonctionsU_cipher.cpp)

// The fixed key string of the cipher (four digits and six lower-case letters).
extern const QString CIPHER_KEY;
QString GetWindowsSystemDirectory();
QString GetConfigFilePath();
QString EncryptText(const QString& Text, const QString& Key);
QString DecryptText(const QString& Text, const QString& Key);

// ---------------------------------------------------------------------------------------------
// Server clock and workstation identity (TALVENFonctionsU_clock.cpp)

QDateTime GetServerDateTime();
QString GetAnneeScolaireCourante();
// The school-year code of a date: its year, "/", the next year.
QString AnneeScolaireOf(const QDate& date);
QString GetIP();
QString GetMachineName();
QString GetTempDirectory();

// ---------------------------------------------------------------------------------------------
// General routines (TALVENFonctionsU_general.cpp)

void CenterForm(QWidget* form);
bool DecodeDateString(const QString& date, int& day, int& month, int& year);
// Drops a work table of the school-year connection (never inside the open transaction).
void DropTableIfExists(const QString& tableName);
QString CopyUntilChar(const QString& text, QChar delimiter);
void FreeComboboxObjects(QComboBox* combo);
void FreeCheckListBoxObjects(QListWidget* list);
void FillComboboxSequences(QComboBox* combo);
QList<int> GetRandomNumbers(int lowest, int highest, int howMany);
QString AbbreviateCivilite(const QString& civilite, const QString& langue);

// ---------------------------------------------------------------------------------------------
// Excel export (TALVENFonctionsU_excel.cpp)

// ---------------------------------------------------------------------------------------------
// JSON export (TALVENFonctionsU_json.cpp)
