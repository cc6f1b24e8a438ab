/*
 * Builds the corporate edition's label, accent color and links by appending fixed paths to the
 * given site address.
 */
#include "app/edition_info.h"

edition_info corporate_edition(const std::string& site_address) {
  return edition_info{
      "Corporate",
      "#00a536",
      site_address + "/update?product=quorzel-corp",
      site_address + "/eula-corporate",
      site_address + "/contact",
      site_address + "/#features",
      site_address + "/",
  };
}
