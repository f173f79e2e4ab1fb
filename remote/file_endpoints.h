// The API's files: GET files lists the session's files, newest first; GET files/{name} sends a
// file's bytes with its content type. UI thread only.
#pragma once

#include "route_table.h"
#include "session_files.h"

namespace remote {

class FileEndpoints {
  public:
    explicit FileEndpoints(SessionFiles files) : files_(std::move(files)) {}

    void addTo(RouteTable& routes);

  private:
    HttpResponse listFiles(const ApiRequest& request) const;
    HttpResponse sendFile(const ApiRequest& request) const;

    SessionFiles files_;
};

// The content type of a picture or movie by its extension.
QByteArray contentTypeOf(const QString& name);

} // namespace remote
