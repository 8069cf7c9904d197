#pragma once

// Everything of the HTTP client: one include for a screen.
#include "platform/net/CurlHttpBackend.h"
#include "platform/net/HttpBackend.h"
#include "platform/net/HttpClient.h"
#include "platform/net/HttpForm.h"
#include "platform/net/HttpRequest.h"
#include "platform/net/HttpResponse.h"
#include "platform/net/ScriptedHttpBackend.h"
