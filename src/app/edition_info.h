#pragma once

#include <string>

// What the settings window shows of this edition of the program.
struct edition_info {
  std::string edition;
  std::string accent_color;
  std::string update_url;
  std::string eula_url;
  std::string contact_url;
  std::string features_url;
  // The product site's home page, which the title and the share buttons link to.
  std::string site_url;
};

// The corporate edition, with addresses on the product's site (scheme and host, no trailing slash).
edition_info corporate_edition(const std::string& site_address);
