// The classic quote's body on several threads, for a large message
// (body_chunks.h): each chunk re-flowed in place from an empty carry.
#pragma once

#include "platform/files.h"
#include "quote/chunks/body_chunks.h"
#include "quote/styles/body_frames.h"
#include "quote/window/reflow_window.h"

// The body from where message stands to its end, as QuoteBodyInPlace
// quotes it whole, into quote.
void QuoteBodyInParallel(TextReader& message, const BodyFrame& frame, const ReflowWindow& window, ByteWriter& quote,
                         const BodyChunking& chunking);
