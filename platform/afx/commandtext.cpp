/*
 * Splits a command's string at its first newline; without one, all of it is prompt and the tool
 * tip is empty.
 */
#include "commandtext.h"

#include "afx/resources.h"

std::string afx::LoadPrompt(UINT nID)
{
    const std::string text = LoadString(nID);
    return text.substr(0, text.find('\n'));
}

std::string afx::LoadToolTip(UINT nID)
{
    const std::string text = LoadString(nID);
    const auto newline = text.find('\n');
    return newline == std::string::npos ? std::string() : text.substr(newline + 1);
}
