<?xml version="1.0" encoding="iso-8859-1"?>
<!-- A player list report: every player of the report data file in a table ordered by
     last and first name, with birth date, address, contacts and status. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:output method="html" encoding="iso-8859-1" indent="no"/>
  <xsl:template match="/">
    <html>
      <head>
        <title><xsl:value-of select="document/documentinformation/title"/></title>
        <style type="text/css">
          <xsl:value-of select="document/documentinformation/visual/css/cssfile"/>
        </style>
      </head>
      <body>
        <p class="namefields">Players (<xsl:value-of select="count(document/players/player)"/>)</p>
        <table>
          <tr><td>#</td><td>Name</td><td>Born</td><td>Address</td><td>Phone</td><td>Cellular</td><td>E-mail</td><td>Status</td></tr>
          <xsl:for-each select="document/players/player">
            <xsl:sort select="name/lastname"/>
            <xsl:sort select="name/firstname"/>
            <tr>
              <td><xsl:value-of select="information/number"/></td>
              <td class="kiv_default">
                <xsl:value-of select="name/lastname" disable-output-escaping="yes"/>, <xsl:value-of select="name/firstname" disable-output-escaping="yes"/>
                <xsl:if test="string(name/nickname)"> "<xsl:value-of select="name/nickname" disable-output-escaping="yes"/>"</xsl:if>
              </td>
              <td><xsl:value-of select="information/dateofbirth"/></td>
              <td>
                <xsl:value-of select="address/street" disable-output-escaping="yes"/><br/>
                <xsl:value-of select="address/zipcode" disable-output-escaping="yes"/>&#160;<xsl:value-of select="address/city" disable-output-escaping="yes"/><br/>
                <xsl:value-of select="address/country" disable-output-escaping="yes"/>
              </td>
              <td><xsl:value-of select="contact/phonenumber" disable-output-escaping="yes"/></td>
              <td><xsl:value-of select="contact/cellularphone" disable-output-escaping="yes"/></td>
              <td><xsl:value-of select="contact/email" disable-output-escaping="yes"/></td>
              <td class="small"><xsl:value-of select="information/status"/></td>
            </tr>
          </xsl:for-each>
        </table>
        <p class="small">Created <xsl:value-of select="document/documentinformation/created/date-and-time"/></p>
      </body>
    </html>
  </xsl:template>
</xsl:stylesheet>
