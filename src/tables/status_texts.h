#pragma once

#include <map>
#include <string>

// Texts of the operation and status codes on the message line. No code stands in
// two tables, and "NO_ERROR" (success) stands in none.
using CodeTextTable = std::map<std::string, std::string>;

// Each table is built on its first use: a batch run shows no message line.

// Title of every operation code.
const CodeTextTable& operationTitles();

// Status codes by message kind: error, calculation notice, confirmation.
const CodeTextTable& errorMessages();
const CodeTextTable& calcErrorMessages();
const CodeTextTable& infoMessages();

// Names of the literal classes that a push writes as its status code.
const CodeTextTable& typeNames();
