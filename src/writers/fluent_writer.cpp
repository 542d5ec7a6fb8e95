// Fluent's file injection: the header record, then one point record per stream, through any
// byte sink.
#include "writers/fluent_writer.h"

#include "writers/fluent_records.h"

namespace writers {

template class BasicFluentWriter<pipeline::ByteSink>;

}  // namespace writers
