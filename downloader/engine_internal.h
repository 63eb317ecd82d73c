#pragma once
// Private to the engine's files.

#include <string>

#include <QString>

#include "platform/core/codepage.h"

namespace downloader {

inline QString FromGbk(const std::string &gbk)
{
    return QString::fromStdString(GbkToUtf8(gbk));
}

} // namespace downloader
