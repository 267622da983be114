// The fetcher the window hands the media until the service client takes
// over: each request runs on a worker thread with the downloader's time
// limits and a size limit, and its answer comes back on the thread of
// `owner`. An answer that arrives after `owner` is gone is dropped.
#pragma once

#include <QObject>

#include "media/fetch.h"

namespace media {

TFetch ThreadFetch(QObject* owner);

}  // namespace media
