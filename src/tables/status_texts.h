#pragma once

#include <map>
#include <string>

// Texts of the operation and status codes on the message line. No code stands in
// two tables, and "NO_ERROR" (success) stands in none.
using CodeTextTable = std::map<std::string, std::string>;

// Title of every operation code.
extern const CodeTextTable operationTitles;

// Status codes by message kind: error, calculation notice, confirmation.
extern const CodeTextTable errorMessages;
extern const CodeTextTable calcErrorMessages;
extern const CodeTextTable infoMessages;

// Names of the literal classes that a push writes as its status code.
extern const CodeTextTable typeNames;
